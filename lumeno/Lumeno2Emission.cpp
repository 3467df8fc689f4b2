/*
 * Walks the Lumeno through an emission measurement. The user names the screen type, the instrument
 * is calibrated the way its version needs, and the user places it on the screen the dialog shows.
 * One measurement is then taken per test colour, and the shared EmissionTest judges them. Steps
 * run in the order BuildSteps adds them and share isLCD, the dialog and the collected
 * measurements; instrument calls go through OnInstrument, so a vanished instrument fails the step
 * as a departure.
 */
#include "Lumeno2Emission.h"

#include "CheckerException.h"
#include "Clock.h"
#include "EmissionDialog.h"
#include "Lumeno2.h"
#include "Lumeno2Suite.h"
#include "UserPrompter.h"

Lumeno2Emission::Lumeno2Emission(TestSuite* suite)
    : Lumeno2SingleTest(tr("Emission"), "Emission", suite), emission(this)
{
}

Lumeno2Emission::~Lumeno2Emission()
{
    Cleanup();
}

bool Lumeno2Emission::CanRepeat()
{
    // An instrument that left the bus has lost its session: repeating
    // would only fail again.
    return StillConnected();
}

void Lumeno2Emission::BuildSteps()
{
    AddStep(&Lumeno2Emission::ScreenType);
    AddStep(&Lumeno2Emission::CalibrateOnPlanSurface);
    AddStep(&Lumeno2Emission::Prepare);
    AddStep(&Lumeno2Emission::CalibrateOnWhite);
    // One Measure step per colour index; i is captured by value, so each lambda keeps its own
    // index, and Evaluate runs last over every measurement added.
    for (int i = 0; i < EmissionTest::ColorCount; ++i)
        AddStep([this, i] { return Measure(i); });
    AddStep([this] { return emission.Evaluate(); });
}

void Lumeno2Emission::Cleanup()
{
    // Closing the dialog and clearing the measurements lets a repeated run start with none left
    // from the last one; the destructor calls this too.
    dialog.Close();
    emission.ClearMeasurements();
}

bool Lumeno2Emission::ScreenType()
{
    const QString title = tr("Screen type", "Display type (LCD or CRT)");
    AppendLog(title, "Screen type");
    const QString lcd = tr("LCD");
    const QString crt = tr("CRT");
    const int choice =
        ShowQuestion(title, tr("Please select your screen type:", "Dialog question. Choices are LCD or CRT"), lcd, crt);
    if (aborted)
        return false;
    // Any answer other than the first choice, LCD, counts as CRT.
    isLCD = choice == Kalvex::AnswerYes;
    AppendLog(tr(": ") + (isLCD ? lcd : crt), isLCD ? ": LCD" : ": CRT");
    return true;
}

bool Lumeno2Emission::CalibrateOnPlanSurface()
{
    const std::shared_ptr<Lumeno2> device = Device();
    // Version 2 instruments skip this step; of them, only a CRT gets a calibration, in
    // CalibrateOnWhite.
    if (device->IsVersion2())
        return true;
    AppendLog(tr("Calibrate on plan surface"), "Calibrate on plan surface");
    ShowOk(tr("Please make sure the Lumeno is on a plan surface!"), "Please make sure the Lumeno is on a plan surface!");
    if (aborted)
        return false;
    if (!OnInstrument([&] { device->Calibrate(isLCD); }))
        return false;
    // A Stop during the calibration cannot cut the toolkit's call short; it
    // ends the test as soon as the call returns.
    if (aborted)
        return false;
    AppendResult(true);
    return true;
}

bool Lumeno2Emission::Prepare()
{
    AppendLog(tr("Prepare Lumeno for emission measurement"), "Prepare Lumeno for emission measurement");
    // A Continue (or Return) from the moment the dialog appears is latched.
    dialog.Show(ParentWidget(), EmissionDialog::Lumeno2, Name(), answer);
    // Ends when Continue is latched, when the instrument is seen gone, or on abort.
    WaitEnd end = WaitFor([this] { return answer.ContinueGiven(); });
    // A Continue given after the instrument went and came back between two
    // looks must not carry the run on.
    if (end == WaitEnd::Done && !StillConnected())
        end = WaitEnd::Gone;
    // The Continue button is hidden before any of the returns below, whichever way the wait ended.
    dialog.HideContinue();
    if (aborted || end == WaitEnd::Aborted)
        return false;
    if (end == WaitEnd::Gone)
        return Departed();
    AppendResult(true);
    return true;
}

bool Lumeno2Emission::CalibrateOnWhite()
{
    const std::shared_ptr<Lumeno2> device = Device();
    if (isLCD || !device->IsVersion2())
        return true;
    AppendLog(tr("Calibrate on white"), "Calibrate on white");
    ShowColour(Qt::white);
    // Calibrates with false, the CRT setting, while white fills the screen.
    if (!OnInstrument([&] { device->Calibrate(false); }))
        return false;
    if (aborted)
        return false;
    AppendResult(true);
    return true;
}

bool Lumeno2Emission::Measure(int index)
{
    const std::shared_ptr<Lumeno2> device = Device();
    QString user;
    QString developer;
    const QColor colour = EmissionTest::ColorFor(index, user, developer);
    AppendLog(user, developer);
    ShowColour(colour);
    // Lets the screen settle before the instrument measures it.
    Kalvex::Clock::Sleep(SettleMs);
    // A Stop during the settling pause ends the step before a measurement starts.
    if (aborted)
        return false;
    std::vector<float> xyz;
    if (!OnInstrument([&] { xyz = device->MeasureXYZ(); }))
        return false;
    if (aborted)
        return false;
    emission.AddMeasurement(xyz);
    AppendResult(true);
    AppendLog(QString(), QString(" (X=%1 Y=%2 Z=%3)")
                             .arg(double(xyz[0]), 0, 'f', 3)
                             .arg(double(xyz[1]), 0, 'f', 3)
                             .arg(double(xyz[2]), 0, 'f', 3));
    return true;
}

void Lumeno2Emission::ShowColour(const QColor& colour)
{
    if (!dialog.ShowColour(colour))
        throw CheckerException(std::string("emission dialog not shown"));
}
