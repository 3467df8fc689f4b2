/*
 * Measures the emission of a row of screen colours with the dial turned down. PrepareDialto waits
 * for the person's Continue in the emission dialog. PrepareMeasurement checks the dial and sets
 * the colorimetric options. Each colour step shows a colour, waits SettleMs and stores the XYZ
 * result in emission, and a last step evaluates the results. Cleanup closes the dialog and drops
 * the stored results, so a repeat starts empty.
 */
#include "DialtoEmission.h"

#include "Clock.h"
#include "DialtoLibrary.h"
#include "DialtoText.h"
#include "EmissionDialog.h"

using namespace Ombrix::DeviceDriver::Dialto;

DialtoEmission::DialtoEmission(TestSuite* suite)
    : DialtoSingleTest(tr("Emission"), "Emission", suite), emission(this)
{
}

DialtoEmission::~DialtoEmission() = default;

bool DialtoEmission::CanRepeat()
{
    // Repeatable only while connected, and only with the serial number the information test stored
    // in the suite.
    return DialtoLibrary::Instance().GetConnectionStatus() == DIALTO_OK && suite &&
           suite->SerialNumber() == Option("SerialNumber");
}

void DialtoEmission::BuildSteps()
{
    AddStep(&DialtoEmission::PrepareDialto);
    AddStep(&DialtoEmission::PrepareMeasurement);
    for (int i = 0; i < EmissionTest::ColorCount; ++i)
        AddStep([this, i] { return MeasureColour(i); });
    AddStep([this] { return emission.Evaluate(); });
}

void DialtoEmission::Cleanup()
{
    DialtoLibrary::Instance().ReleaseEventHandler(0);
    StopListening();
    dialog.Close();
    emission.ClearMeasurements();
}

bool DialtoEmission::PrepareDialto()
{
    AppendLog(tr("Prepare Dialto for emission measurement"), "Prepare Dialto for emission measurement");
    const bool white = OwnerSuite() ? OwnerSuite()->isWhite : true;
    // A lost cable must not leave the test waiting for a Continue nobody needs.
    ListenToEvents();
    dialog.Show(ParentWidget(), white ? EmissionDialog::DialtoWhite : EmissionDialog::DialtoBlack, Name(), answer);
    // Only Continue (or Stop) ends the preparation: turning the dial down,
    // as the dialog asks, is an event too, but the instrument is not yet
    // hanging on the screen then; an event only makes the wait look at the
    // cable at once.
    const WaitEnd end = WaitFor([this] { return !aborted && answer.ContinueGiven(); });
    // Consumes the wakes counted during the wait so they are not left for later waits.
    TakeWakes();
    // Hidden however the wait ended, so Continue is no longer offered.
    dialog.HideContinue();
    if (aborted)
        return false;
    // Gone means the wait ended because the instrument was lost, so the step fails as not
    // connected.
    if (end == WaitEnd::Gone) {
        AppendResult(false);
        AppendLog(" (" + DialtoStatusUserText(DIALTO_ERR_NOT_CONNECTED) + ")",
                  " (" + DialtoStatusText(DIALTO_ERR_NOT_CONNECTED) + ")");
        return false;
    }
    return true;
}

bool DialtoEmission::PrepareMeasurement()
{
    AppendLog(tr("Prepare emission measurement"), "Prepare emission measurement");
    emission.ClearMeasurements();
    const int code = DialtoLibrary::Instance().GetDialPosition();
    // Only the substrate code passes; other dial positions and status codes fail with a prompt to
    // turn the dial down.
    if (code != DIALTO_POSITION_SUBSTRATE) {
        AppendResult(false);
        if (code >= DIALTO_POSITION_SUBSTRATE && code <= DIALTO_POSITION_AMBIENT)
            AppendLog(" (" + tr("Wrong position") + ")", " (Wrong position: " + DialtoStatusText(code) + ")");
        else
            AppendLog(QString(), " (" + DialtoStatusText(code) + ")");
        ShowOk(tr("Wrong position"), tr("Turn your Dialto dial to the down position."));
        return false;
    }
    // Applied in this order; the first option the library refuses ends the step with its last
    // error.
    const std::pair<const char*, const char*> settings[] = {
        {"MeasurementMode", "SingleEmission"},
        {"Colorimetric.Illumination", "Emission"},
        {"Colorimetric.Observer", "TwoDegree"},
        {"ColorSpaceDescription.Type", "CIEXYZ"},
    };
    for (const auto& [key, value] : settings) {
        if (SetOption(key, value) != DIALTO_OK)
            return FailWithLastError();
    }
    AppendResult(true);
    return true;
}

bool DialtoEmission::MeasureColour(int index)
{
    QString user;
    QString developer;
    const QColor color = EmissionTest::ColorFor(index, user, developer);
    AppendLog(user, developer);
    dialog.ShowColour(color);
    // The measurement is triggered only SettleMs after the colour is shown.
    Kalvex::Clock::Sleep(SettleMs);

    DialtoLibrary& library = DialtoLibrary::Instance();
    if (library.TriggerMeasurement() != DIALTO_OK)
        return FailWithLastError();
    float xyz[3] = {0, 0, 0};
    if (library.GetResult(xyz, 0) != DIALTO_OK)
        return FailWithLastError();
    // Stored only after both the trigger and the result have succeeded, so a failed colour adds
    // nothing.
    emission.AddMeasurement({xyz[0], xyz[1], xyz[2]});
    AppendResult(true);
    // Logged to three decimals, so X=12.3456 appears as X=12.346.
    AppendLog(QString(), QString(" (X=%1 Y=%2 Z=%3)")
                             .arg(double(xyz[0]), 0, 'f', 3)
                             .arg(double(xyz[1]), 0, 'f', 3)
                             .arg(double(xyz[2]), 0, 'f', 3));
    return true;
}
