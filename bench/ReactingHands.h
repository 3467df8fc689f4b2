#pragma once

#include "BenchScheduler.h"
#include "HandsSwitch.h"
#include "Locked.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Kalvex {
namespace Bench {

// The automatic operator's hands on one family's instruments. A family's
// hands (TavioHands, GantroHands, DialtoHands, LumenoHands, RolvoHands)
// derive from it, decide what a person following the program's prompts
// would do when the program asks for something, and React(): the action
// runs a reaction time later on the hands' thread, only if the hands are
// still switched on then, and they are busy until it has run.
// KALVEX_BENCH_OPERATOR=1 switches every family's hands on at start.
class ReactingHands : public QObject, public HandsSwitch
{
    Q_OBJECT

public:
    static constexpr const char* EnvironmentVariable = "KALVEX_BENCH_OPERATOR";
    static bool WantedByEnvironment();

    // The last thing they did, for the panel.
    QString LastAction() const { return Locked(mutex, lastAction); }

signals:
    void EnabledChanged(bool on);
    // What they did (any thread).
    void Acted(const QString& description);
    // They have nothing scheduled or under way any more (any thread).
    void BecameSettled();

protected:
    // name: the hands in the log ("Rolvo hands"); they get a thread of
    // their own and are on at start when the environment says so.
    explicit ReactingHands(const QString& name);
    // Hands that act on the thread of their bench's scheduler, in step with
    // the instruments' own timed actions (a press, then the end of the
    // stroke it started); the bench switches them on.
    ReactingHands(const QString& name, BenchScheduler& shared);

    // Runs action a reaction time (plus extraMs) from now.
    void React(std::function<void()> action, qint64 extraMs = 0);
    // Runs action after delayMs clock milliseconds, if still enabled then;
    // busy until it has run.
    void After(qint64 delayMs, std::function<void()> action);
    // Stays busy for ms clock milliseconds more (a press or a slide lasts).
    void StayBusy(qint64 ms);
    // Tells what they did: the log, LastAction(), Acted().
    void Did(const QString& description);
    // Ends an action counted with BeginAction().
    void Done();
    BenchScheduler& Scheduler() { return scheduler; }

    void OnEnabledChanged(bool on) override;

private:
    const QString name;
    mutable QMutex mutex; //!< Guards lastAction.
    QString lastAction;
    // Declared last: its thread ends before anything an action uses goes.
    std::unique_ptr<BenchScheduler> own;
    BenchScheduler& scheduler;
};

} // namespace Bench
} // namespace Kalvex
