#include "ReactingHands.h"

#include "Clock.h"

#include <QMutexLocker>

namespace Kalvex {
namespace Bench {

ReactingHands::ReactingHands(const QString& name) : scheduler(name)
{
    enabled = Wanted("KALVEX_BENCH_OPERATOR");
    retries = Wanted("KALVEX_BENCH_OPERATOR_RETRIES");
    RegisterHands(this);
}

ReactingHands::~ReactingHands()
{
    UnregisterHands(this);
}

bool ReactingHands::Wanted(const char* variable)
{
    const QByteArray wish = qgetenv(variable).trimmed().toLower();
    return wish == "1" || wish == "on" || wish == "true" || wish == "yes";
}

void ReactingHands::SetEnabled(bool on)
{
    {
        QMutexLocker lock(&mutex);
        if (enabled == on)
            return;
        enabled = on;
        settled.wakeAll();
    }
    EnabledChanged(on);
    HandsChanged();
}

bool ReactingHands::Enabled() const
{
    QMutexLocker lock(&mutex);
    return enabled;
}

void ReactingHands::SetRetries(bool on)
{
    QMutexLocker lock(&mutex);
    retries = on;
}

bool ReactingHands::Retries() const
{
    QMutexLocker lock(&mutex);
    return retries;
}

void ReactingHands::SetReactionTime(qint64 clockMs)
{
    QMutexLocker lock(&mutex);
    reactionMs = qMax<qint64>(0, clockMs);
}

qint64 ReactingHands::ReactionTime() const
{
    QMutexLocker lock(&mutex);
    return reactionMs;
}

bool ReactingHands::Settled() const
{
    QMutexLocker lock(&mutex);
    return !enabled || busy == 0;
}

bool ReactingHands::WaitUntilSettled(qint64 maxMs)
{
    QMutexLocker lock(&mutex);
    const qint64 end = Clock::Milliseconds() + Clock::AtLeastReal(maxMs, 2000);
    while (enabled && busy > 0) {
        const qint64 left = end - Clock::Milliseconds();
        if (left <= 0)
            return false;
        Clock::Wait(settled, mutex, left);
    }
    return true;
}

void ReactingHands::React(std::function<void()> action, qint64 extraMs)
{
    qint64 delay = 0;
    {
        QMutexLocker lock(&mutex);
        ++busy;
        delay = reactionMs + qMax<qint64>(0, extraMs);
    }
    scheduler.Schedule(delay, [this, action = std::move(action)] {
        if (Enabled())
            action();
        Done();
    });
}

void ReactingHands::Done()
{
    {
        QMutexLocker lock(&mutex);
        --busy;
        settled.wakeAll();
    }
    // The responder waits for settled hands before it clicks.
    HandsChanged();
}

void ReactingHands::EnabledChanged(bool)
{
}

} // namespace Bench
} // namespace Kalvex
