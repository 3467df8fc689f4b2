/*
 * Checks reflectance on the white tile. It runs a spot calibration, then spot measurements spaced
 * in time whose L*a*b* values collect in measurements. A lamp test and a drift test are computed
 * from those values, followed by the scan calibration and, when the instrument lists them, the
 * dual modes. PrepareRun stops the wavelength calibration renewing itself, and Cleanup turns
 * renewal back on. The spot, scan and dual-spot calibrations run inside a CalibrationGuard, during
 * which lamp-restoration events open a progress dialog. The dialog pointer and the restoring flag
 * are shared with that event path under restorationMutex.
 */
#include "UloTestReflectance.h"

#include "CheckerException.h"
#include "Clock.h"
#include "ProgressDialogUIHelper.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {
constexpr int kSpotMeasurements = UloTestReflectance::SpotMeasurements;
constexpr qint64 kMeasurementSpacingMs = UloTestReflectance::MeasurementSpacingMs;
// Length given to the restoration progress dialog.
constexpr int kRestorationSeconds = 120;
// A lamp too weak for the white tile, or a broken reading (a NaN), fails.
const Kalvex::Limit kLightness = Kalvex::Limit::Above(30.0);
// Upper bound on the average dE of the spot measurements from their mean.
const Kalvex::Limit kDrift = Kalvex::Limit::Below(0.1);
} // namespace

// Around a calibration: precision calibration on, lamp-restoration events
// heard, and everything undone and the restoration dialog closed on the way out.
class UloTestReflectance::CalibrationGuard
{
public:
    explicit CalibrationGuard(UloTestReflectance& test) : test(test)
    {
        test.SetOption("PrecisionCalibration", "1");
        test.ListenToDeviceEvents();
    }
    // Also runs when the calibration step returns early or throws. Events stop first, then
    // precision calibration is turned off and any restoration dialog is closed.
    ~CalibrationGuard()
    {
        test.StopListeningToDeviceEvents();
        test.SetOption("PrecisionCalibration", "0");
        test.CloseRestorationDialog();
    }

private:
    UloTestReflectance& test;
};

UloTestReflectance::UloTestReflectance(TestSuite* suite)
    : UloTestReflectance(tr("Reflectance test"), "Reflectance test", suite)
{
}

UloTestReflectance::UloTestReflectance(const QString& name, const QString& developerName, TestSuite* suite)
    : UloSingleTest(name, developerName, suite)
{
}

// Closes a dialog still left open from a restoration event.
UloTestReflectance::~UloTestReflectance()
{
    CloseRestorationDialog();
}

// A tip set by a step wins. Otherwise the instrument gets reconnect advice if it left, or else a
// checklist. The slider line is added only for revision 'E' or later.
QString UloTestReflectance::GetTip()
{
    if (!tip.isEmpty())
        return tip;
    // A Tavio that left during the run needs its cable, not a clean tile.
    if (HasLeft())
        return ReconnectTip();
    QStringList lines{tr("Are the measurement head and the white tile clean?")};
    if (OwnerSuite() && OwnerSuite()->HardwareRevision >= 'E')
        lines << tr("Is the protective slider for the white tile open?");
    lines << tr("Is the Tavio placed on the white tile?") << tr("Try the following steps and repeat the test")
          << tr("Close all other applications.") << tr("Disable the sleep mode.") << tr("Connect laptop to power.")
          << tr("Remove unused PCMCIA cards.")
          << tr("Please connect the Tavio directly to a main USB port. Do not connect it to the keyboard or a non "
                "powered USB hub.");
    return lines.join("\n");
}

// Measurements are numbered from 1 in the log. AvailableMeasurementModes is read while building,
// so the device must already be open. Dual steps are added only for the modes it names.
void UloTestReflectance::BuildSteps()
{
    RequireOpenDevice();
    AddStep(&UloTestReflectance::SpotCalibration);
    for (int i = 1; i <= kSpotMeasurements; ++i)
        AddStep([this, i] { return SpotMeasurement(i); });
    AddStep(&UloTestReflectance::LampTest);
    AddStep(&UloTestReflectance::DriftTest);
    AddStep([this] { return ModeCalibration("ReflectanceScan"); });
    const QString modes = GetOption("AvailableMeasurementModes");
    if (modes.contains("DualReflectanceSpot")) {
        AddStep([this] { return ModeCalibration("DualReflectanceSpot"); });
        AddStep(&UloTestReflectance::DualSpotTest);
    }
    if (modes.contains("DualReflectanceScan"))
        AddStep(&UloTestReflectance::DualScanCalibration);
}

void UloTestReflectance::PrepareRun()
{
    // The wavelength calibration must not renew itself during the test.
    if (SetOption(NumericOptionKey(32004), "-1") != ULO_OK)
        throw CheckerException(std::string("WL renew"));
}

// The dialog is closed first, so it closes even when restoring renewal throws.
void UloTestReflectance::Cleanup()
{
    CloseRestorationDialog();
    if (SetOption(NumericOptionKey(32004), "1") != ULO_OK)
        throw CheckerException(std::string("WL reset renew"));
}

// Runs on the event path. It marks a restoration and creates the progress dialog only once; later
// events while the dialog exists only set the flag.
void UloTestReflectance::DeviceEvent(uint32_t event)
{
    if (event != ULO_EVENT_LAMP_RESTORATION)
        return;
    QMutexLocker lock(&restorationMutex);
    restoring = true;
    if (progressDialog)
        return;
    progressDialog = new ProgressDialogUIHelper;
    MoveToDialogThread(progressDialog);
    progressDialog->Call(&ProgressDialogUIHelper::CreateDlg, DialogParent(), tr("Tavio Calibration"),
                         tr("Restoring standard lamp conditions. This is infrequently necessary. "
                            "Please leave the instrument on the white tile during the process."),
                         kRestorationSeconds);
    progressDialog->StartProgressTimer();
}

// The pointer is taken out under the lock, and the dialog is closed and deleted outside it. A
// second call finds null and does nothing.
void UloTestReflectance::CloseRestorationDialog()
{
    ProgressDialogUIHelper* dialog = nullptr;
    {
        QMutexLocker lock(&restorationMutex);
        std::swap(dialog, progressDialog);
    }
    if (dialog) {
        dialog->Close();
        delete dialog;
    }
}

// Appends to the developer text what happened around the last calibration. That covers whether a
// restoration occurred (the flag is cleared either way), the slope pair read in LampDrift mode,
// and the WLS value when the instrument has the LED. The previous mode is set back after the slope
// is read.
void UloTestReflectance::AppendCalibrationDetails()
{
    QStringList parts;
    {
        QMutexLocker lock(&restorationMutex);
        if (restoring)
            parts << "Restored standard lamp conditions";
        restoring = false;
    }
    const QString mode = GetOption("MeasurementMode");
    SetOption("MeasurementMode", "LampDrift");
    const QString slope = GetOptionById(30253);
    const QString companion = GetOptionById(30254);
    SetOption("MeasurementMode", mode);
    if (!slope.isEmpty() && !companion.isEmpty())
        parts << QString("slope=%1 (%2)").arg(slope, companion);
    if (GetOption("HasWavelengthLed") == "1")
        parts << "WLS=" + GetOptionById(28050);
    if (!parts.isEmpty())
        AppendLog(QString(), " (" + parts.join(", ") + ")");
}

bool UloTestReflectance::SpotCalibration()
{
    AppendLog(tr("Reflectance Spot calibration"), "Reflectance Spot calibration");
    RequireOpenDevice();
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"MeasurementMode", "ReflectanceSpot"},
                                     {"Colorimetric.Illumination", "D50"},
                                     {"Colorimetric.Observer", "TwoDegree"},
                                     {"ColorSpaceDescription.Type", "CIELab"}}) {
        if (SetOption(key, value) != ULO_OK)
            return LibraryFailure();
    }
    // Created after the output settings, so precision calibration and event listening cover only
    // the calibration. Its destructor runs on both returns below.
    CalibrationGuard guard(*this);
    const ULO_Result code = UloLibrary::Instance().Calibrate(Handle());
    if (code == ULO_OK) {
        AppendResult(true);
        AppendCalibrationDetails();
        // Starts the spacing clock for the first spot measurement.
        lastTimeStamp = Kalvex::Clock::Now();
        return true;
    }
    AppendResult(false);
    // With no user wording for the code, only the developer detail is logged.
    const QString userText = SdkErrorUserText(code);
    AppendLog(userText.isEmpty() ? QString() : " (" + userText + ")", " (" + LastErrorDetail() + ")");
    AppendCalibrationDetails();
    if (code == ULO_ERR_USB_POWER)
        tip = tr("Please connect the Tavio directly to a main USB port. Do not connect it to the keyboard or a non "
                 "powered USB hub.");
    return false;
}

bool UloTestReflectance::SpotMeasurement(int number)
{
    AppendLog(tr("Reflectance Spot measurement %1", "number, eg 3").arg(number),
              QString("Reflectance Spot measurement %1").arg(number));
    // Without a time stamp, no wait is made. Example: 1200 ms after the last stamp, the pause is
    // kMeasurementSpacingMs - 1200.
    if (!lastTimeStamp.is_not_a_date_time()) {
        const qint64 elapsed = (Kalvex::Clock::Now() - lastTimeStamp).total_milliseconds();
        // The instrument needs the full spacing between two measurements; a
        // Stop meanwhile ends the step without measuring.
        if (elapsed < kMeasurementSpacingMs && !PauseUnlessStopped(kMeasurementSpacingMs - elapsed)) {
            AppendResult(false);
            AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
            return false;
        }
    }
    UloLibrary& ulo = UloLibrary::Instance();
    if (ulo.TriggerMeasurement(Handle()) != ULO_OK)
        return LibraryFailure();
    float lab[3] = {0, 0, 0};
    if (ulo.GetTriStimulus(Handle(), lab, 0) != ULO_OK)
        return LibraryFailure();
    // These are L*, a*, b* from the CIELab setting of SpotCalibration. LampTest and DriftTest read
    // them.
    measurements.push_back({lab[0], lab[1], lab[2]});
    AppendResult(true);
    AppendLog(QString(), QString(" (%1, %2, %3)")
                             .arg(double(lab[0]), 0, 'f', 3)
                             .arg(double(lab[1]), 0, 'f', 3)
                             .arg(double(lab[2]), 0, 'f', 3));
    lastTimeStamp = Kalvex::Clock::Now();
    return true;
}

// minL and meanL are taken over the L* values; LampTest calls this only with measurements present.
// The allowance is cit × f × 1.2, with f rising linearly from 1 at lot 0 to 1.6667 at 360000
// seconds. Example: lot 180000 gives f = 1.33335, so cit 1000 allows about 1600.
UloTestReflectance::LampFigures UloTestReflectance::LampFiguresOf(const std::vector<Lab>& measurements, qint64 mit,
                                                                  qint64 cit, qint64 lot)
{
    LampFigures figures;
    float minL = FLT_MAX;
    float sum = 0;
    for (const Lab& lab : measurements) {
        minL = std::min(minL, lab[0]);
        sum += lab[0];
    }
    figures.minL = minL;
    figures.meanL = sum / float(measurements.size());
    // An ageing lamp needs longer integration; allow for it up to 100 hours.
    const float f = lot <= 360000 ? 1.0f + float(lot) * 0.6667f / 360000.0f : 1.6667f;
    figures.integrationTime = float(mit);
    figures.longestIntegrationTime = float(cit) * f * 1.2f;
    return figures;
}

// Both L* figures are judged against kLightness. The integration time must be at most the computed
// allowance.
std::vector<UloSingleTest::Measured> UloTestReflectance::LampFigures::Measurements() const
{
    return {{"Lowest white L*", double(minL), kLightness, QString()},
            {"Mean white L*", double(meanL), kLightness, QString()},
            {"Lamp integration time", double(integrationTime),
             Kalvex::Limit::AtMost(double(longestIntegrationTime)), QString()}};
}

bool UloTestReflectance::LampTest()
{
    AppendLog(tr("Lamp test"), "Lamp test");
    if (measurements.empty())
        throw CheckerException(std::string("No spot measurements in previous test"));
    const QString mit = GetOptionById(30002);
    const QString cit = GetOptionById(3014);
    const QString lot = GetOptionById(10004);
    // Whole numbers, though a library may give fractions (the lamp's burning
    // time in seconds): those count by their whole part, not as unreadable.
    auto wholeNumber = [](const QString& text) -> qint64 {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return 0;
        // Clamping keeps the double within qint64 before conversion. Unreadable or infinite text
        // counts as 0.
        return qint64(std::clamp(value, -9.0e18, 9.0e18));
    };
    const LampFigures figures = LampFiguresOf(measurements, wholeNumber(mit), wholeNumber(cit), wholeNumber(lot));
    const bool passed = JudgeEach(figures.Measurements());
    AppendResult(passed);
    AppendLog(QString(), QString(" (minL=%1 meanL=%2 MIT=%3 CIT=%4 LOT=%5)")
                             .arg(double(figures.minL), 0, 'f', 3)
                             .arg(double(figures.meanL), 0, 'f', 3)
                             .arg(mit, cit, lot));
    return passed;
}

double UloTestReflectance::AverageDeltaE(const std::vector<Lab>& measurements)
{
    std::array<double, 3> mean{0, 0, 0};
    for (const Lab& lab : measurements)
        for (int c = 0; c < 3; ++c)
            mean[c] += lab[c];
    for (double& m : mean)
        m /= double(measurements.size());
    double sum = 0;
    for (const Lab& lab : measurements)
        sum += std::sqrt(std::pow(lab[0] - mean[0], 2) + std::pow(lab[1] - mean[1], 2) + std::pow(lab[2] - mean[2], 2));
    return sum / double(measurements.size());
}

bool UloTestReflectance::DriftTest()
{
    AppendLog(tr("Reflectance drift test"), "Reflectance drift test");
    if (measurements.empty())
        throw CheckerException(std::string("No spot measurements in previous test"));
    const double deltaE = AverageDeltaE(measurements);
    const bool passed = Judge("Reflectance drift", deltaE, kDrift, "dE");
    AppendResult(passed);
    AppendLog(QString(), QString(" (%1)").arg(deltaE, 0, 'f', 3));
    return passed;
}

bool UloTestReflectance::ModeCalibration(const QString& mode)
{
    // Every mode other than ReflectanceScan is logged under the dual-spot name.
    const QString name = mode == "ReflectanceScan" ? "Reflectance Scan calibration" : "Dual Reflectance Spot calibration";
    AppendLog(mode == "ReflectanceScan" ? tr("Reflectance Scan calibration") : tr("Dual Reflectance Spot calibration"),
              name);
    RequireOpenDevice();
    CalibrationGuard guard(*this);
    if (SetOption("MeasurementMode", mode) != ULO_OK)
        return LibraryFailure();
    if (UloLibrary::Instance().Calibrate(Handle()) != ULO_OK)
        return LibraryFailure();
    AppendResult(true);
    AppendCalibrationDetails();
    return true;
}

// Only checks that a dual-spot measurement can be triggered; its values are not read.
bool UloTestReflectance::DualSpotTest()
{
    AppendLog(tr("Dual Reflectance Spot test"), "Dual Reflectance Spot test");
    if (SetOption("MeasurementMode", "DualReflectanceSpot") != ULO_OK)
        return LibraryFailure();
    if (UloLibrary::Instance().TriggerMeasurement(Handle()) != ULO_OK)
        return LibraryFailure();
    AppendResult(true);
    return true;
}

// No guard here, so precision calibration stays off and restoration events are not listened to
// during this calibration.
bool UloTestReflectance::DualScanCalibration()
{
    AppendLog(tr("Dual Reflectance Scan calibration"), "Dual Reflectance Scan calibration");
    RequireOpenDevice();
    if (SetOption("MeasurementMode", "DualReflectanceScan") != ULO_OK)
        return LibraryFailure();
    if (UloLibrary::Instance().Calibrate(Handle()) != ULO_OK)
        return LibraryFailure();
    AppendResult(true);
    if (GetOption("HasWavelengthLed") == "1")
        AppendLog(QString(), " (WLS=" + GetOptionById(28050) + ")");
    return true;
}
