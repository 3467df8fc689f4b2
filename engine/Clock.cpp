/*
 * Runs a process-wide clock at a settable speed relative to real time, with one mutex-guarded
 * state built on first use. The speed comes first from KALVEX_CLOCK_SPEED; SetSpeed and
 * ApplyEnvironment can replace it, and loading a real instrument library drops an environment
 * speed back to real time. Sleeps and waits take clock milliseconds and turn them into real ones
 * through ToRealMs, while Milliseconds and Now read clock time from the current segment.
 */
#include "Clock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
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

Q_LOGGING_CATEGORY(lcClock, "kalvex.clock")

namespace {

constexpr char kSpeedVariable[] = "KALVEX_CLOCK_SPEED";

// The speed the environment asks for, 1 (real time) when it asks for none
// or for one that is refused.
double EnvironmentSpeed(bool* fromEnvironment)
{
    *fromEnvironment = false;
    // An empty variable counts as unset, so it draws no warning.
    if (qEnvironmentVariableIsEmpty(kSpeedVariable))
        return 1.0;
    const QString text = qEnvironmentVariable(kSpeedVariable);
    QString why;
    const std::optional<double> speed = Clock::ParseEnvironmentSpeed(text, &why);
    if (!speed) {
        qCWarning(lcClock).noquote() << QString("%1=\"%2\" ignored: %3; the clock runs at real time")
                                            .arg(kSpeedVariable, text, why);
        return 1.0;
    }
    *fromEnvironment = true;
    qCInfo(lcClock) << kSpeedVariable << "sets the clock speed to" << *speed;
    return *speed;
}

// Clock time is kept continuous across speed changes: the origin of the
// current segment in both real and clock time, and its speed.
struct ClockState
{
    std::mutex mutex; //!< Protects every field below.
    QElapsedTimer real;
    qint64 segmentRealMs = 0;
    double segmentClockMs = 0;
    bool speedFromEnvironment = false; //!< The speed is KALVEX_CLOCK_SPEED's, not SetSpeed's.
    // Members are initialised in declaration order, so the flag exists before EnvironmentSpeed
    // writes through its pointer.
    double speed = EnvironmentSpeed(&speedFromEnvironment);
    boost::posix_time::ptime startLocal = boost::posix_time::microsec_clock::local_time();

    ClockState() { real.start(); }

    // Closes the segment at the clock time reached so far, so clock time never jumps. For example,
    // 1000 real ms at speed 100 leaves the segment at 100000 clock ms, and the new factor counts
    // on from there.
    void SetSpeedLocked(double factor)
    {
        segmentClockMs = ClockMsLocked();
        segmentRealMs = real.elapsed();
        speed = factor;
    }

    double ClockMsLocked() const
    {
        // For example, a segment at 100000 clock ms, 200 real ms into it at speed 2, gives 100400.
        return segmentClockMs + double(real.elapsed() - segmentRealMs) * speed;
    }
};

ClockState& State()
{
    // A function-local static gets thread-safe initialisation, so the environment is read once, at
    // the first clock call.
    static ClockState state;
    return state;
}

} // namespace

void Clock::SetSpeed(double factor)
{
    // The negated test also refuses NaN; a refused factor leaves the speed as it was, without a
    // warning.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.SetSpeedLocked(factor);
    s.speedFromEnvironment = false;
}

std::optional<double> Clock::ParseEnvironmentSpeed(const QString& text, QString* why)
{
    bool ok = false;
    const double speed = text.trimmed().toDouble(&ok);
    QString problem;
    if (!ok || !std::isfinite(speed))
        problem = "not a finite number";
    else if (speed < kSlowestEnvironmentSpeed || speed > kFastestEnvironmentSpeed)
        problem = QString("outside the range %1 to %2").arg(kSlowestEnvironmentSpeed).arg(kFastestEnvironmentSpeed);
    if (problem.isEmpty())
        return speed;
    if (why)
        *why = problem;
    return std::nullopt;
}

void Clock::ApplyEnvironment()
{
    bool fromEnvironment = false;
    const double speed = EnvironmentSpeed(&fromEnvironment);
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.SetSpeedLocked(speed);
    s.speedFromEnvironment = fromEnvironment;
}

void Clock::RealInstrumentLibraryLoaded(const QString& library)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only a speed taken from the environment is dropped; one set by SetSpeed stays. Clearing the
    // flag makes this happen once.
    if (!s.speedFromEnvironment)
        return;
    s.speedFromEnvironment = false;
    // At speed 1 the clock already runs at real time, so there is nothing to warn about.
    if (s.speed == 1.0)
        return;
    qCWarning(lcClock).noquote() << QString("%1 ignored: %2 is not a stand-in of the virtual bench and drives a real "
                                            "instrument, so the clock runs at real time")
                                        .arg(kSpeedVariable, library);
    s.SetSpeedLocked(1.0);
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
    // Rounds to the nearest real ms but never to 0 for positive input. At speed 100, 15000 clock
    // ms become 150 real ms, and 10 clock ms become 1 rather than 0.
    return qMax<qint64>(1, qint64(std::llround(real)));
}

qint64 Clock::AtLeastReal(qint64 ms, qint64 realMs)
{
    // At speed 100, AtLeastReal(50, 20) is max(50, 2000) = 2000 clock ms.
    return qMax(ms, qint64(double(realMs) * Speed()));
}

void Clock::Sleep(qint64 ms)
{
    QThread::msleep(quint64(ToRealMs(ms)));
}

bool Clock::Wait(QWaitCondition& condition, QMutex& mutex, qint64 ms)
{
    // Any negative time waits without limit.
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
    // The real time is clamped because tryAcquire takes an int timeout.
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
    // Adds the elapsed clock time to the local time at state creation, so a sped-up clock's dates
    // run ahead of the wall clock.
    return s.startLocal + boost::posix_time::microseconds(qint64(us));
}

} // namespace Kalvex
