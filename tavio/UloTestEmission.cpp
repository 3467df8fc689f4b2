/*
 * Runs the emission check as a chain of steps. First comes a white-tile calibration in
 * emission-spot mode with XYZ output. Then the step waits until the operator confirms in a dialog
 * or presses the instrument's button, measures one colour patch shown full-screen per index, and
 * lets the EmissionTest member evaluate them. Measurements collect in that member between steps,
 * and Cleanup clears them. Device events reach the waiting step only through the shared wait
 * point, which sets buttonPressed under its lock. A repeat skips the calibration, so CanRepeat
 * allows one only while enough calibration validity remains.
 */
#include "UloTestEmission.h"

#include "Clock.h"
#include "EmissionDialog.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"


using namespace Ombrix::DeviceDriver::Ulo;

namespace {
// Calibration validity the person needs to repeat the whole test.
constexpr int kSecondsNeededForRepeat = 120;
} // namespace

UloTestEmission::UloTestEmission(TestSuite* suite)
    : UloSingleTest(tr("Emission test"), "Emission test", suite), emission(this)
{
}

UloTestEmission::~UloTestEmission() = default;

// Answers false when disconnected, when the mode cannot be set, or when the remaining time is not
// a number. Otherwise strictly more than kSecondsNeededForRepeat is needed: 121 seconds allows a
// repeat, 120 does not.
bool UloTestEmission::CanRepeat()
{
    if (!IsConnected() || SetOption("MeasurementMode", "EmissionSpot") != ULO_OK)
        return false;
    bool ok = false;
    const qint64 seconds = GetOption("TimeUntilCalibrationExpire").trimmed().toLongLong(&ok);
    return ok && seconds > kSecondsNeededForRepeat;
}

// Each Measure lambda captures its own index, from 0 to ColorCount-1. Evaluate runs last and
// judges everything those steps stored in emission.
void UloTestEmission::BuildSteps()
{
    AddStep(&UloTestEmission::EmissionCalibration);
    AddStep(&UloTestEmission::PrepareInstrument);
    for (int i = 0; i < EmissionTest::ColorCount; ++i)
        AddStep([this, i] { return Measure(i); });
    AddStep([this] { return emission.Evaluate(); });
}

// Undoes what the steps set up: device events off, the option set in EmissionCalibration turned
// back to 0, the dialog closed, and the stored measurements dropped so that a repeat starts with
// none.
void UloTestEmission::Cleanup()
{
    StopListeningToDeviceEvents();
    SetGlobalOption("OnMeasurementSuccessNoLedIndication", "0");
    dialog.Close();
    emission.ClearMeasurements();
}

bool UloTestEmission::EmissionCalibration()
{
    AppendLog(tr("Emission calibration"), "Emission calibration");
    RequireOpenDevice();
    // Set before calibrating and turned back only in Cleanup, so it holds for every measurement of
    // the run.
    SetGlobalOption("OnMeasurementSuccessNoLedIndication", "1");
    if (SetOption("MeasurementMode", "EmissionSpot") != ULO_OK)
        return LibraryFailure();
    if (repeatCount >= 1) {
        // The instrument keeps its emission calibration between attempts.
        AppendLog(tr(": ") + tr("Skipped"), ": Skipped");
        return true;
    }
    const ULO_Result code = UloLibrary::Instance().Calibrate(Handle());
    // Off the white tile, the operator gets a specific tip instead of the generic library failure.
    if (code == ULO_ERR_NOT_ON_WHITE_TILE) {
        tip = tr("Check if the Tavio is positioned properly on the white tile!\n"
                 "Is the protection slider of the white tile open?");
        return false;
    }
    if (code != ULO_OK)
        return LibraryFailure();
    // Output settings are applied only after a successful calibration. The first setting that
    // fails ends the step.
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"Colorimetric.Illumination", "Emission"},
                                     {"Colorimetric.Observer", "TwoDegree"},
                                     {"ColorSpaceDescription.Type", "CIEXYZ"}}) {
        if (SetOption(key, value) != ULO_OK)
            return LibraryFailure();
    }
    AppendResult(true);
    return true;
}

bool UloTestEmission::PrepareInstrument()
{
    AppendLog(tr("Prepare the instrument for emission measurement"), "Prepare the instrument for emission measurement");
    // First-generation instruments get the other dialog picture.
    const auto type = OwnerSuite()->IsFirstGeneration() ? EmissionDialog::TavioAD : EmissionDialog::TavioE;
    // Everything that may end the wait is latched from here on: Continue,
    // Return or Enter in the dialog, the instrument's button, its departure.
    waits.Locked([this] { buttonPressed = false; });
    // Events are heard only during this wait. The latch was reset before the dialog appears, so a
    // press between here and WaitFor still ends the wait.
    ListenToDeviceEvents();
    dialog.Show(ParentWidget(), type, Name(), answer);
    // WaitFor also returns when the run is aborted or the instrument leaves, with the predicate
    // still false. Both cases are checked after the dialog has been reset.
    const WaitEnd end = WaitFor([this] { return answer.ContinueGiven() || buttonPressed; });
    dialog.HideContinue();
    StopListeningToDeviceEvents();
    // An aborted run fails the step without writing a result.
    if (aborted)
        return false;
    if (end == WaitEnd::Gone) {
        AppendResult(false);
        AppendLog(" (" + DeviceEventUserText(ULO_EVENT_DISCONNECTED) + ")",
                  " (" + DeviceEventText(ULO_EVENT_DISCONNECTED) + ")");
        return false;
    }
    return true;
}

void UloTestEmission::DeviceEvent(uint32_t event)
{
    // A press starts the measurements; a lost instrument must not leave the
    // test waiting for a Continue that nobody needs to give.
    if (event == ULO_EVENT_BUTTON_PRESSED)
        waits.Notify([this] { buttonPressed = true; });
    else if (event == ULO_EVENT_DISCONNECTED)
        waits.Notify();
}

// Shows the patch for this index and waits SettleMs. Then it triggers one measurement and reads
// the three tristimulus values, XYZ as set in EmissionCalibration, into emission. Any library
// error fails the step.
bool UloTestEmission::Measure(int index)
{
    QString user;
    QString developer;
    const QColor color = EmissionTest::ColorFor(index, user, developer);
    AppendLog(user, developer);
    dialog.ShowColour(color);
    // Lets the screen settle before the instrument measures it.
    Kalvex::Clock::Sleep(SettleMs);

    UloLibrary& ulo = UloLibrary::Instance();
    if (ulo.TriggerMeasurement(Handle()) != ULO_OK)
        return LibraryFailure();
    float xyz[3] = {0, 0, 0};
    if (ulo.GetTriStimulus(Handle(), xyz, 0) != ULO_OK)
        return LibraryFailure();
    emission.AddMeasurement({xyz[0], xyz[1], xyz[2]});
    AppendResult(true);
    // The XYZ figures go only into the developer text, with three decimals.
    AppendLog(QString(), QString(" (X=%1 Y=%2 Z=%3)")
                             .arg(double(xyz[0]), 0, 'f', 3)
                             .arg(double(xyz[1]), 0, 'f', 3)
                             .arg(double(xyz[2]), 0, 'f', 3));
    // Only the last patch switches the indicator LED to success.
    if (index == EmissionTest::ColorCount - 1)
        SetOption("IndicatorLedKey", "IndicatorLedSucceeded");
    return true;
}
