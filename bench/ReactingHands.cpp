/*
 * Runs the hands' timed actions: React and After count an action as begun and hand it to the
 * scheduler, which later runs it only if the hands are still on and then ends the count.
 * BecameSettled is emitted when EndAction() returns true, and on every switch on or off.
 */
#include "ReactingHands.h"

#include "BenchLog.h"

#include <QMutexLocker>

namespace Kalvex {
namespace Bench {

ReactingHands::ReactingHands(const QString& name)
    : HandsSwitch(WantedByEnvironment()), name(name), own(std::make_unique<BenchScheduler>(name)), scheduler(*own)
{
}

ReactingHands::ReactingHands(const QString& name, BenchScheduler& shared)
    : HandsSwitch(false), name(name), scheduler(shared)
{
}

bool ReactingHands::WantedByEnvironment()
{
    return Wanted(EnvironmentVariable);
}

void ReactingHands::React(std::function<void()> action, qint64 extraMs)
{
    // A negative extraMs is clamped to zero: React(a, -50) waits just the reaction time.
    After(ReactionTime() + qMax<qint64>(0, extraMs), std::move(action));
}

void ReactingHands::After(qint64 delayMs, std::function<void()> action)
{
    BeginAction();
    // Done() runs even when the action is skipped, so every BeginAction() is matched.
    scheduler.Schedule(delayMs, [this, action = std::move(action)] {
        if (Enabled())
            action();
        Done();
    });
}

void ReactingHands::StayBusy(qint64 ms)
{
    BeginAction();
    scheduler.Schedule(ms, [this] { Done(); });
}

void ReactingHands::Did(const QString& description)
{
    qCInfo(lcBench).noquote() << name + ":" << description;
    {
        QMutexLocker lock(&mutex);
        lastAction = description;
    }
    emit Acted(description);
}

void ReactingHands::Done()
{
    if (EndAction())
        emit BecameSettled();
}

void ReactingHands::OnEnabledChanged(bool on)
{
    qCInfo(lcBench).noquote() << name << (on ? "on" : "off");
    emit EnabledChanged(on);
    emit BecameSettled();
}

} // namespace Bench
} // namespace Kalvex
