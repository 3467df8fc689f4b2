#pragma once

#include "GuiStallMeter.h"
#include "ScenarioFile.h"
#include "SweepVerdict.h"
#include "TestExitStatus.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

class MainWindow;
class QDialog;

namespace Kalvex::Scenario {

// The operator at the bench: sets up the scenario's instruments and carries
// out the physical actions.
class InstrumentOperator
{
public:
    virtual ~InstrumentOperator() = default;
    virtual bool SetUp(const Scenario& scenario, QString* error) = 0;
    // instrument: the action's own or, when it names none, the one under test.
    virtual bool Perform(const Action& action, const QString& instrument, QString* error) = 0;
};

// Exit codes of a scenario run.
enum ExitCode { ExitPass = 0, ExitFail = 1, ExitAbort = 2, ExitUnrunnable = 3, ExitTimeLimit = 4 };

// Plays one scenario against the main window: starts the run, fires the
// rules when the program shows something, and ends with the run's status.
class ScenarioRunner : public QObject
{
    Q_OBJECT

public:
    ScenarioRunner(MainWindow& window, const Scenario& scenario, InstrumentOperator& bench);

    // Does something to the run at a clock time, besides the rules (the
    // fault sweep's replays); before Start().
    void Inject(const Injection& what) { injection = what; }
    void Start();
    // What the run left for judging; complete once Done has been emitted.
    ReplayFacts Facts() const;
    // Saves a picture of the main window and of every dialog shown into folder.
    void KeepPictures(const QString& folder) { pictureFolder = folder; }
    QStringList Pictures() const { return pictures; }
    void SaveWindowPicture(const QString& name);
    // Does the scenario's steps for after the run, each once the run's
    // record is in the history (the History window opened and pictured),
    // then calls then() with what went wrong, or nothing.
    void AfterRun(std::function<void(const QString& problem)> then);
    // What the steps after the run showed, a line each.
    QStringList AfterRunNotes() const { return afterRunNotes; }
    qint64 LargestGuiGapMs() const { return stallMeter.LargestGapMs(); }
    // How long (real time) the History window may wait for the store.
    static constexpr int kHistoryAnswerMs = 30000;
    // How long (clock time) a dialog may stand with no rule for it before
    // the scenario fails instead of hanging.
    static constexpr qint64 kUnansweredMs = 120000;

signals:
    void Done(int exitCode, QString message);

private:
    void StartWhenDeviceListed();
    void RunStarted();
    void LogLine(const QString& user, const QString& developer);
    void CheckScreen();
    void SavePicture(QWidget* widget, const QString& name);
    // Calls what once the clock reads dueClockMs (clock milliseconds since
    // the start), never before: a timer of the real clock is only near.
    void AtClockTime(qint64 dueClockMs, std::function<void()> what);
    qint64 SinceStart() const;
    // False when the rule has used up its times.
    bool Fire(int ruleIndex, QDialog* shownDialog);
    void Act(const Action& action, QPointer<QDialog> dialog);
    void Finish(int exitCode, const QString& message);
    void RunFinished(Kalvex::TestExitStatus status);
    void Injected();
    // True (and logged) when a person's action finds nothing to act on
    // because the injected action changed what the program shows.
    bool ActionChangedTheRun(const Action& action) const;
    // The text of a dialog that has stood unchanged for kUnansweredMs, so
    // that whatever answered it did not move the run on; empty if none has.
    QString LongStandingDialog() const;
    QString UnderTest() const;
    void AfterRunFrom(size_t index, std::function<void(const QString&)> then);

    MainWindow& window;
    Scenario scenario;
    InstrumentOperator& bench;
    GuiStallMeter stallMeter;
    QTimer screenTimer;
    qint64 startClockMs = 0;
    std::vector<int> fired;                  // per rule
    std::vector<int> logLinesSeen;           // per rule: log lines with its text so far
    QHash<QDialog*, qint64> dialogShownAt;   // clock ms when first seen
    QHash<QDialog*, bool> dialogAnswered;
    QHash<QDialog*, QString> dialogPicture; // file name stem, and the text last pictured
    QHash<QDialog*, QString> picturedText;
    QHash<QDialog*, QSet<int>> firedForText;
    QHash<QDialog*, QString> dialogUsedUp; // rules for its text that had no times left // shown rules that fired for the dialog's present text
    int shownBefore = 0; // dialogs seen and gone
    QString pictureFolder;
    QStringList pictures;
    Injection injection;
    bool stopPosted = false;
    bool closingLineSeen = false; // the run's closing line reached the player
    qint64 stopMarkerRealMs = -1; // when the player saw Stop go through
    QStringList unpluggedWith; // the unplugged instrument and those sharing its calls
    ReplayFacts facts;
    bool started = false;
    bool finished = false;
    QStringList afterRunNotes;
    int recordsKept = 0;      // records the window handed to its history
    int recordsDelivered = 0; // deliveries the history's sender reported
};

} // namespace Kalvex::Scenario
