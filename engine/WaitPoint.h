#pragma once

#include "Clock.h"

#include <QMutex>
#include <QWaitCondition>

namespace Kalvex {

// Where a worker waits for something other threads report: a press of the
// instrument's button, a Continue in a dialog, a Stop, an unplugged cable.
// Reporters change the state the waiter looks at inside Notify(), under the
// wait point's mutex; the waiter checks its condition under the same mutex
// before every wait. So a report that comes before the wait starts, or
// between two waits, is never lost.
class WaitPoint
{
public:
    static constexpr qint64 Forever = -1;

    // Changes the waiter's state under the lock, then wakes every waiter.
    template <class Change>
    void Notify(Change&& change)
    {
        QMutexLocker lock(&mutex);
        change();
        changed.wakeAll();
    }
    // Wakes every waiter for state that was changed without the lock (an
    // atomic flag set just before): taking the lock orders the change before
    // the waiter's next check.
    void Notify()
    {
        Notify([] {});
    }

    // Waits until done() holds, at most ms clock milliseconds (Forever: no
    // limit); done() runs under the lock and must not call out to code that
    // might report to this wait point. Returns done() as it last stood.
    template <class Done>
    bool WaitUntil(Done&& done, qint64 ms = Forever)
    {
        const qint64 deadline = ms < 0 ? 0 : Clock::Milliseconds() + ms;
        QMutexLocker lock(&mutex);
        while (!done()) {
            qint64 left = Forever;
            if (ms >= 0) {
                left = deadline - Clock::Milliseconds();
                if (left <= 0)
                    return false;
            }
            Clock::Wait(changed, mutex, left);
        }
        return true;
    }

    // Reads (or resets) the state under the lock.
    template <class Access>
    auto Locked(Access&& access)
    {
        QMutexLocker lock(&mutex);
        return access();
    }

private:
    QMutex mutex; //!< Guards the state that waiters' conditions read.
    QWaitCondition changed;
};

} // namespace Kalvex
