#pragma once

#include "Locked.h"
#include "OperatorHands.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <mutex>
#include <vector>

namespace Kalvex {
namespace Bench {

// What every family's automatic operator has, as a person has hands:
// switched on and off, a reaction time (Kalvex::Clock) before acting, retries
// allowed or not, busy while an action is scheduled or under way. Library
// calls whose answer depends on where an instrument is wait until the hands
// are settled. Registered with the dialog responder for its whole life.
class HandsSwitch : public OperatorHands
{
public:
    static constexpr qint64 DefaultReactionMs = 600;
    // How long a library call waits at most for the hands.
    static constexpr qint64 SettleLimitMs = 20000;

    ~HandsSwitch() override;

    void SetEnabled(bool on);
    bool Enabled() const override;
    void SetRetries(bool on) { UnderLock(mutex, [&] { retries = on; }); }
    bool Retries() const override { return Locked(mutex, retries); }
    void SetReactionTime(qint64 clockMs) { UnderLock(mutex, [&] { reactionMs = qMax<qint64>(0, clockMs); }); }
    qint64 ReactionTime() const override { return Locked(mutex, reactionMs); }
    bool Settled() const override { return UnderLock(mutex, [&] { return !enabled || busy == 0; }); }
    // Waits (clock time, at least two real seconds) until nothing is
    // scheduled or under way, at most maxMs; true when settled.
    bool WaitUntilSettled(qint64 maxMs = SettleLimitMs);

    // Whether an environment variable says yes ("1", "on", "true", "yes").
    static bool Wanted(const char* variable);

protected:
    // KALVEX_BENCH_OPERATOR_RETRIES=1 switches the retries on at start.
    explicit HandsSwitch(bool enabledAtStart);

    // An action was scheduled; EndAction() when it is done (or dropped).
    void BeginAction() { UnderLock(mutex, [&] { ++busy; }); }
    // True when the hands became settled with it.
    bool EndAction();
    // After the hands were switched on or off (no lock held).
    virtual void OnEnabledChanged(bool on);

private:
    mutable QMutex mutex; //!< Guards every member below.
    QWaitCondition settled;
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = DefaultReactionMs;
    int busy = 0;
};

// Every family's hands together, for the bench panel's one switch of the
// automatic operator.
class AllHands : public QObject
{
    Q_OBJECT

public:
    static AllHands& Instance();
    // Whether every family's hands there are are switched on.
    bool Enabled() const;

signals:
    // Some family's hands were switched on or off (any thread).
    void EnabledChanged();

private:
    friend class HandsSwitch;
    AllHands() = default;

    mutable std::mutex mutex; //!< Guards hands.
    std::vector<const HandsSwitch*> hands;
};

} // namespace Bench
} // namespace Kalvex
