#include "InstrumentTime.h"

#include "Clock.h"
#include "VirtualBus.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

namespace Kalvex {
namespace Bench {

namespace {

// Wakes every spend when anything may have changed. A spend asks its
// instrument outside the lock and waits only if no change was counted since
// it took the count before asking, so a change is never missed.
struct Changes
{
    QMutex mutex; //!< Guards count.
    QWaitCondition changed;
    quint64 count = 0;

    Changes()
    {
        // The bus has its new state before it tells of it, so whoever runs
        // first on this signal, a spend woken by it sees the change.
        QObject::connect(&VirtualBus::Instance(), &VirtualBus::Changed, [this] { Count(); });
    }

    void Count()
    {
        QMutexLocker lock(&mutex);
        ++count;
        changed.wakeAll();
    }
};

Changes& TheChanges()
{
    static Changes* changes = new Changes; // process-long: the bus may change until the very end
    return *changes;
}

} // namespace

bool InstrumentTime::Spend(qint64 ms, const StillThere& stillThere, qint64* spentMs)
{
    Changes& changes = TheChanges();
    const qint64 start = Clock::Milliseconds();
    const qint64 end = start + qMax<qint64>(0, ms);
    QMutexLocker lock(&changes.mutex);
    for (;;) {
        const quint64 seen = changes.count;
        lock.unlock();
        const bool there = stillThere();
        const qint64 now = Clock::Milliseconds();
        lock.relock();
        if (!there || now >= end) {
            if (spentMs)
                *spentMs = qBound<qint64>(0, now - start, qMax<qint64>(0, ms));
            return there;
        }
        if (seen == changes.count)
            Clock::Wait(changes.changed, changes.mutex, end - now);
    }
}

InstrumentTime::StillThere InstrumentTime::OnBus(const QString& benchId)
{
    const auto now = VirtualBus::Instance().Instrument(benchId);
    if (!now || !now->present)
        return [] { return false; };
    return [benchId, enumeration = now->enumeration] {
        const auto instrument = VirtualBus::Instance().Instrument(benchId);
        return instrument && instrument->present && instrument->enumeration == enumeration;
    };
}

void InstrumentTime::LookAgain()
{
    TheChanges().Count();
}

} // namespace Bench
} // namespace Kalvex
