/*
 * Adds and runs the positioning sensor check, but only when the instrument's HasZebraRulerSensor
 * option is "1". A picture with instructions comes first. The measurement step then switches the
 * instrument to dual reflectance scan mode, clears the last device event, listens for events and
 * waits for the button. After a press it reads the ruler positions. TravelOf takes their range,
 * leaving out the last position, and ScanWithPositioningSensors judges that range in centimetres,
 * then sets the result, the log and the tip.
 */
#include "UloTestZebra.h"

#include "UloLibraryText.h"
#include "UloRawMeasurement.h"

#include <algorithm>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {
constexpr int kSeconds = 30;
// A reading with this many positions or fewer fails as too fast: 10 positions fail, while 11 go on
// to be judged.
constexpr size_t kTooFewPositions = 10;
// The starting code stays in place when no button press arrives. The failure log then has a code
// other than ULO_OK to report.
constexpr ULO_Result kNoReading = 99999;
// The travel from one end of the ruler to the other, in centimetres.
const Kalvex::Limit kMovingDistance = Kalvex::Limit::Between(20.0, 100.0);
} // namespace

UloTestZebra::UloTestZebra(TestSuite* suite)
    : UloButtonWaitTest(tr("Positioning Sensor Test"), "Positioning Sensor Test", suite)
{
}

void UloTestZebra::BuildSteps()
{
    RequireOpenDevice();
    // Without the sensor option, only the open-device requirement is added, so the test has no
    // steps of its own.
    if (GetOption("HasZebraRulerSensor") != "1")
        return;
    AddStep([this] { return ShowStepDialog("UloZebraTest.png", kSeconds); });
    AddStep(&UloTestZebra::ScanWithPositioningSensors);
}

UloTestZebra::Travel UloTestZebra::TravelOf(const std::vector<float>& positions)
{
    Travel travel;
    // With fewer than two positions nothing is left once the last is dropped, so min, max and
    // distance all stay 0. Two positions give a range of one value and a distance of 0.
    if (positions.size() < 2)
        return travel;
    // end() - 1 leaves out the last position. For {0.05, 0.20, 0.40, 0.10, 0.02, 0.9}, the 0.9 is
    // ignored, giving min 0.02, max 0.40 and distance 0.38.
    const auto [low, high] = std::minmax_element(positions.begin(), positions.end() - 1);
    travel.min = *low;
    travel.max = *high;
    travel.distance = travel.max - travel.min;
    return travel;
}

bool UloTestZebra::ScanWithPositioningSensors()
{
    AppendLog(tr("Scan with positioning sensors"), "Scan with positioning sensors");
    RequireOpenDevice();
    if (SetOption("MeasurementMode", "DualReflectanceScan") != ULO_OK)
        return LibraryFailure();

    // Cleared first: a press that comes while the handler is being
    // registered must count.
    ResetLastEvent();
    ListenToDeviceEvents();
    SetHelpText(tr("Place Tavio on the left end of the aluminum ruler.\nPress and hold the button.\n"
                   "Slide the Tavio to the right end of the aluminum ruler\nand back to the left end.\n"
                   "Release the button."));
    WaitForButton(-1);

    ULO_Result code = kNoReading;
    // Only a button press leads to a reading. Any other last event goes straight to the failure
    // branch with code still kNoReading.
    if (LastEvent() == ULO_EVENT_BUTTON_PRESSED) {
        bool ok = false;
        // The option text is parsed as a float and raised to at least 0.01. Text that does not
        // parse also gives 0.01, so the reading never gets a value below 0.01.
        const float integration = qMax(0.01f, GetOptionById(29132).trimmed().toFloat(&ok));
        std::vector<float> positions;
        code = ReadRulerPositions(Handle(), ok ? integration : 0.01f, positions);
        // This case logs its own text and returns early, before the generic failure texts further
        // down.
        if (code == ULO_OK && positions.size() <= kTooFewPositions) {
            AppendResult(false);
            AppendLog(tr("Instrument moved too fast"), "Instrument moved too fast");
            return false;
        }
        if (code == ULO_OK) {
            const Travel travel = TravelOf(positions);
            // Converted in single precision, as the sensor gives it: a travel
            // of 0.2f m (the sensor's own 20 cm) becomes exactly 20 cm and
            // fails, as it must.
            const float centimetres = travel.distance * 100.0f;
            const bool passed = Judge("Moving distance", double(centimetres), kMovingDistance, "cm");
            AppendResult(passed);
            // The user text shows centimetres to one place. The developer text shows the raw min,
            // max and distance to three places.
            AppendLog(tr(" (Moving distance: %1 cm)").arg(double(travel.distance) * 100.0, 0, 'f', 1),
                      QString(" (min: %1, max: %2, total distance: %3)")
                          .arg(double(travel.min), 0, 'f', 3)
                          .arg(double(travel.max), 0, 'f', 3)
                          .arg(double(travel.distance), 0, 'f', 3));
            // The tip is set after judging, on a pass as well as a fail.
            tip = tr("Move your Tavio from one end to the other end of the ruler and back.", "help after test failed");
            return passed;
        }
        // Only ULO_ERR_DEVICE_NOT_MOVED gets a specific tip. Other library errors leave the tip as
        // it was.
        if (code == ULO_ERR_DEVICE_NOT_MOVED)
            tip = tr("No movement of your Tavio detected. Make sure you placed your Tavio on the aluminum ruler.",
                     "help after test failed");
    }

    AppendResult(false);
    // Only one reason is logged, in this order: an abort, then a disconnect (by event or by
    // HasLeft), then a library error with the last error text, the number and the event.
    const int last = LastEvent();
    if (aborted) {
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
    } else if (last == ULO_EVENT_DISCONNECTED || HasLeft()) {
        AppendLog(" (" + DeviceEventUserText(ULO_EVENT_DISCONNECTED) + ")",
                  " (" + DeviceEventText(ULO_EVENT_DISCONNECTED) + ")");
    } else if (code != ULO_OK) {
        AppendLog(" (" + SdkErrorUserText(code) + ")",
                  " (" + SdkErrorText(code) + " - '" + GetGlobalOption("LastErrorText") + "' - "
                      + GetGlobalOption("LastErrorNumber") + " - Event: '" + DeviceEventText(uint32_t(last)) + "')");
    }
    return false;
}
