#pragma once

#include <QObject>
#include <QString>

#include "Limit.h"
#include "RunRecord.h"
#include "WaitPoint.h"

#include <atomic>
#include <functional>
#include <vector>

class TestSuite;

// One check of an instrument, made of steps that run in order on the worker
// thread. A step returns false (after logging ": Fail") or throws to fail.
class SingleTest : public QObject
{
    Q_OBJECT

public:
    using Step = std::function<bool()>;

    SingleTest(const QString& name, const QString& developerName, TestSuite* suite);
    ~SingleTest() override;

    // Called from the GUI thread while a step runs: sets the abort flag and
    // wakes every wait of the test (they all wait on `waits`). Tests that
    // abort something more override it, calling this first.
    virtual void Abort();
    virtual bool CanRepeat() = 0;
    virtual QString GetTip();
    virtual void BuildSteps() = 0;
    virtual void PrepareRun();
    // After a failed attempt and once more when the test has ended; must
    // tolerate being called several times.
    virtual void Cleanup();
    virtual TestSuite* OwnerSuite();

    // Runs one step; the outcome and its texts are then read with TakeResult.
    void RunStep(int index);
    // Hands over the step's texts, every line indented by two blanks.
    bool TakeResult(QString& user, QString& developer) const;
    // The step's texts as it wrote them, and what it judged, for the
    // run's record.
    QString StepUserText() const { return userText; }
    QString StepDeveloperText() const { return developerText; }
    std::vector<Kalvex::History::Measurement> TakeMeasurements() { return std::move(measurements); }

    int StepCount() const { return int(steps.size()); }
    QString Name() const { return name; }
    QString DeveloperName() const { return developerName; }
    int RepeatCount() const { return repeatCount; }
    void CountRepeat() { ++repeatCount; }
    bool IsAborted() const { return aborted; }
    void ClearTip() { tip.clear(); }
    void SetTip(const QString& text) { tip = text; }
    // The run's own abort flag: a step starts aborted when Stop came just
    // before it, so the request is never lost between two steps.
    void SetRunAbortFlag(const std::atomic<bool>* flag) { runAbortFlag = flag; }

    // The tip shown with a failure and with the repeat question.
    static QString ReconnectTip();

    // The texts of the running step; shared judgements (emission) write
    // into them too. developer empty: the user text is used for both.
    void AppendLog(const QString& user, const QString& developer = QString());
    void AppendResult(bool passed);

protected:
    void AddStep(Step step);
    template <class Test>
    void AddStep(bool (Test::*member)())
    {
        Test* self = static_cast<Test*>(this);
        AddStep(Step([self, member] { return (self->*member)(); }));
    }

    // Judges a measured value against the check's limit and records both
    // for the run's record: the one place where a check states a limit.
    // True when the value passes.
    bool Judge(const QString& measurement, double value, const Kalvex::Limit& limit,
               const QString& unit = QString());

    // Waits ms clock milliseconds, or less when Stop comes: false then. A
    // pause an instrument needs must not make the person wait for the ABORT.
    bool PauseUnlessStopped(qint64 ms);

    // How a wait ended. The instrument is looked at before the wait and
    // again at every look: found gone there, it ends the wait (Aborted after
    // a Stop). Of what reporters latched meanwhile, done() wins over Stop
    // (the person's answer was given) and Stop over a reported departure.
    enum class WaitEnd { Done, TimedOut, Aborted, Gone };
    // How often a wait looks at the instrument again, in clock milliseconds
    // (at least 500 real ones): not every library reports a lost instrument.
    static qint64 LookAgainMs();
    // How a wait tells that the instrument is gone.
    struct InstrumentLook
    {
        // Asked outside the wait point's lock, before the wait starts and
        // then at least every everyMs: true when the instrument is gone.
        // Empty: the wait ends only on done(), Stop or its time limit.
        std::function<bool()> gone;
        // Read under the lock with the test's state: news a reporter
        // latched (an event) that calls for a look at once. It must either
        // be taken as it is read or make gone() true, or the wait would spin.
        std::function<bool()> news;
        qint64 everyMs = LookAgainMs();
    };
    // The family's look at the suite's instrument; by default none.
    virtual InstrumentLook Instrument();
    // The one wait on the person or the instrument: until done() holds
    // (read under the wait point's lock, so it may read what reporters
    // stored there), Stop comes, the instrument is gone or timeoutMs clock
    // milliseconds have passed (WaitPoint::Forever: no limit). A step that
    // wants Stop to win over done() writes done() as "!aborted && ...".
    WaitEnd WaitFor(const std::function<bool()>& done, qint64 timeoutMs = Kalvex::WaitPoint::Forever);
    WaitEnd WaitFor(const std::function<bool()>& done, qint64 timeoutMs, const InstrumentLook& look);

    // The main window, as the parent of dialogs.
    QObject* ParentWidget();
    // Moves a dialog helper made on the worker to the thread of the dialogs
    // (the main window's).
    void MoveToDialogThread(QObject* helper);
    // Message boxes on the GUI thread; block the worker until answered.
    int ShowOk(const QString& title, const QString& text);
    int ShowQuestion(const QString& title, const QString& text,
                     const QString& yesText, const QString& noText);

    TestSuite* suite;
    bool result = false;
    std::atomic<bool> aborted{false};
    int repeatCount = 0;
    QString name;
    QString developerName;
    QString userText;
    QString developerText;
    QString tip;
    std::vector<Step> steps;
    // Every wait of the test for the person, the instrument or a dialog;
    // reporters change the test's state through it, Abort() wakes it.
    Kalvex::WaitPoint waits;

private:
    const std::atomic<bool>* runAbortFlag = nullptr;
    std::vector<Kalvex::History::Measurement> measurements; //!< judged by the running step
};
