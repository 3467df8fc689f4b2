#include "TavioTestLamp.h"

#include "CheckerException.h"
#include "UloDialogUIHelper.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

#include <QWidget>

#include <cmath>
#include <memory>
#include <utility>

namespace {
// The colour difference between the means of the blocks before and after the pause.
const Kalvex::Limit kLongTermDrift = Kalvex::Limit::Below(1.0);
} // namespace

TavioTestLamp::TavioTestLamp(TestSuite* suite)
    : UloTestReflectance(tr("Tavio Lamp test"), "Tavio Lamp test", suite)
{
}

void TavioTestLamp::BuildSteps()
{
    RequireOpenDevice();
    AddStep(&TavioTestLamp::SpotCalibration);
    for (int i = 1; i <= SpotMeasurements; ++i)
        AddStep([this, i] { return SpotMeasurement(i); });
    AddStep(&TavioTestLamp::LampTest);
    AddStep(&TavioTestLamp::DriftTest);
    AddStep([this] { return Pause(PauseSeconds); });
    for (int i = 1; i <= SpotMeasurements; ++i)
        AddStep([this, i] { return SpotMeasurement(i); });
    AddStep(&TavioTestLamp::LampTest);
    AddStep(&TavioTestLamp::DriftTest);
    AddStep(&TavioTestLamp::LongTermDriftTest);
}

bool TavioTestLamp::Pause(int seconds)
{
    // The lamp and drift judgements read the current block; the second
    // block starts afresh.
    firstBlock = std::exchange(measurements, {});
    AppendLog(tr("Wait for %1 minutes").arg(seconds / 60), QString("Wait for %1 minutes").arg(seconds / 60));

    auto dialog = std::make_unique<UloDialogUIHelper>();
    MoveToDialogThread(dialog.get());
    const UloSuite* suite = OwnerSuite();
    const QString picture = suite && suite->IsFirstGeneration() ? "UloTimerA.png" : "UloTimerE.png";
    dialog->Call(&UloDialogUIHelper::CreateDlg, DialogParent(), Name(), picture, seconds);
    dialog->Call(&UloDialogUIHelper::SetHelpText, tr("This test will take a few moments.\nPlease do not touch the "
                                                     "instrument and do not use any Ulo application during the test."));
    dialog->Call(&UloDialogUIHelper::StartProgressTimer);

    // Nothing ends the pause early but Stop or the instrument leaving; the
    // abort flag is read under the wait's own lock, so a Stop just before
    // the wait still ends it at once.
    const WaitEnd end = WaitFor([] { return false; }, qint64(seconds) * 1000);
    dialog.reset(); // closes the dialog
    switch (end) {
    case WaitEnd::TimedOut:
        AppendResult(true);
        return true;
    case WaitEnd::Aborted:
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
        return false;
    default:
        AppendResult(false);
        AppendLog(" (" + Ombrix::DeviceDriver::Ulo::DeviceEventUserText(ULO_EVENT_DISCONNECTED) + ")",
                  " (device disconnected)");
        return false;
    }
}

double TavioTestLamp::LongTermDeltaE(const std::vector<Lab>& first, const std::vector<Lab>& second)
{
    auto mean = [](const std::vector<Lab>& block) {
        std::array<double, 3> sum{0, 0, 0};
        for (const Lab& lab : block)
            for (int c = 0; c < 3; ++c)
                sum[c] += lab[c];
        for (double& component : sum)
            component /= double(block.size());
        return sum;
    };
    const auto a = mean(first);
    const auto b = mean(second);
    return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
}

bool TavioTestLamp::LongTermDriftTest()
{
    AppendLog(tr("Reflectance long-term drift test"), "Reflectance long-term drift test");
    if (firstBlock.empty() || measurements.empty())
        throw CheckerException(std::string("No spot measurements in previous test"));
    const double deltaE = LongTermDeltaE(firstBlock, measurements);
    // NaN from a broken instrument fails here too.
    const bool passed = Judge("Long-term drift", deltaE, kLongTermDrift, "dE");
    AppendResult(passed);
    AppendLog(QString(), QString(" (%1)").arg(deltaE, 0, 'f', 3));
    return passed;
}
