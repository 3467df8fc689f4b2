#include "Clock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>
#include <QtGlobal>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <atomic>
#include <cmath>
#include <mutex>

namespace Kalvex {

namespace {

double InitialSpeed()
{
    bool ok = false;
    const double speed = qEnvironmentVariable("KALVEX_CLOCK_SPEED").toDouble(&ok);
    return ok && speed > 0 && std::isfinite(speed) ? speed : 1.0;
}

// Clock time is kept continuous across speed changes: the origin of the
// current segment in both real and clock time, and its speed.
struct ClockState
{
    std::mutex mutex; //!< Protects every field below.
    QElapsedTimer real;
    qint64 segmentRealMs = 0;
    double segmentClockMs = 0;
    double speed = InitialSpeed();
    boost::posix_time::ptime startLocal = boost::posix_time::microsec_clock::local_time();

    ClockState() { real.start(); }

    double ClockMsLocked() const
    {
        return segmentClockMs + double(real.elapsed() - segmentRealMs) * speed;
    }
};

ClockState& State()
{
    static ClockState state;
    return state;
}

} // namespace

void Clock::SetSpeed(double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.segmentClockMs = s.ClockMsLocked();
    s.segmentRealMs = s.real.elapsed();
    s.speed = factor;
}

double Clock::Speed()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.speed;
}

qint64 Clock::ToRealMs(qint64 ms)
{
    if (ms <= 0)
        return 0;
    const double real = double(ms) / Speed();
    return qMax<qint64>(1, qint64(std::llround(real)));
}

qint64 Clock::AtLeastReal(qint64 ms, qint64 realMs)
{
    return qMax(ms, qint64(double(realMs) * Speed()));
}

void Clock::Sleep(qint64 ms)
{
    QThread::msleep(quint64(ToRealMs(ms)));
}

bool Clock::Wait(QWaitCondition& condition, QMutex& mutex, qint64 ms)
{
    if (ms < 0)
        return condition.wait(&mutex);
    return condition.wait(&mutex, QDeadlineTimer(ToRealMs(ms)));
}

bool Clock::Acquire(QSemaphore& semaphore, int permits, qint64 ms)
{
    if (ms < 0) {
        semaphore.acquire(permits);
        return true;
    }
    return semaphore.tryAcquire(permits, int(qMin<qint64>(ToRealMs(ms), INT_MAX)));
}

qint64 Clock::Milliseconds()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return qint64(s.ClockMsLocked());
}

boost::posix_time::ptime Clock::Now()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const double us = s.ClockMsLocked() * 1000.0;
    return s.startLocal + boost::posix_time::microseconds(qint64(us));
}

} // namespace Kalvex
