#pragma once

#include "BenchScheduler.h"
#include "OperatorHands.h"

#include <QMutex>
#include <QWaitCondition>

#include <functional>

namespace Kalvex {
namespace Bench {

// The automatic operator's hands on one family's instruments, as a person
// has them: switched on and off, a reaction time (Kalvex::Clock) before each
// action, busy until the action is done. A family's hands derive from it,
// decide what to do when the program asks for something, and React().
// Registered with the dialog responder for their whole life.
class ReactingHands : public OperatorHands
{
public:
    static constexpr qint64 DefaultReactionMs = 600;
    // How long a library call waits at most for the hands.
    static constexpr qint64 SettleLimitMs = 20000;

    // name: the hands' thread, for logs. KALVEX_BENCH_OPERATOR=1 switches
    // them on at start, KALVEX_BENCH_OPERATOR_RETRIES=1 their retries.
    explicit ReactingHands(const QString& name);
    ~ReactingHands() override;

    void SetEnabled(bool on);
    bool Enabled() const override;
    void SetRetries(bool on);
    bool Retries() const override;
    void SetReactionTime(qint64 clockMs);
    qint64 ReactionTime() const override;
    bool Settled() const override;
    // Waits (clock time) until nothing is scheduled or under way, at most
    // maxMs; true when settled. Calls whose answer depends on where an
    // instrument is wait here, so that nothing is measured mid-move.
    bool WaitUntilSettled(qint64 maxMs = SettleLimitMs);

    // Whether an environment variable says yes ("1", "on", "true", "yes").
    static bool Wanted(const char* variable);

protected:
    // Runs action on the hands' thread a reaction time (plus extraMs) from
    // now, if the hands are still enabled then; busy until it has run.
    void React(std::function<void()> action, qint64 extraMs = 0);
    // After the hands were switched on or off (no lock held).
    virtual void EnabledChanged(bool on);

private:
    void Done();

    mutable QMutex mutex; //!< Guards every member below but the scheduler.
    QWaitCondition settled;
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = DefaultReactionMs;
    int busy = 0;
    BenchScheduler scheduler; // last: its thread ends before the rest goes
};

} // namespace Bench
} // namespace Kalvex
