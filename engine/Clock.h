#pragma once

#include <QString>
#include <QtGlobal>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <optional>

class QMutex;
class QSemaphore;
class QWaitCondition;

namespace Kalvex {

// The one clock behind every wait a test makes. It runs at real time for
// users; tests and tools speed it up so that a ten-minute lamp pause or the
// spacing between measurements pass in moments. Durations given to it are in
// the instrument's time ("clock milliseconds"); it converts them to real time.
class Clock
{
public:
    // How many clock milliseconds pass per real millisecond; 1 is real time.
    // The environment variable KALVEX_CLOCK_SPEED sets the initial value.
    static void SetSpeed(double factor);
    static double Speed();

    // The speeds KALVEX_CLOCK_SPEED may ask for: from real time to a factor
    // at which a ten-minute pause still lasts 60 real milliseconds.
    static constexpr double kSlowestEnvironmentSpeed = 1;
    static constexpr double kFastestEnvironmentSpeed = 10000;
    // Reads a speed as KALVEX_CLOCK_SPEED gives it; nothing, and why, when it
    // is not a finite number within the range above.
    static std::optional<double> ParseEnvironmentSpeed(const QString& text, QString* why = nullptr);
    // Takes the speed from KALVEX_CLOCK_SPEED again (as at start-up): a
    // refused value leaves real time and a line in the log (kalvex.clock).
    static void ApplyEnvironment();

    // An instrument library that is not one of the bench's stand-ins was
    // loaded: it talks to a real instrument, whose time the clock cannot
    // hasten, so a speed taken from the environment gives way to real time
    // (with a line in the log). A speed set with SetSpeed stays.
    static void RealInstrumentLibraryLoaded(const QString& library);

    static void Sleep(qint64 ms);
    // Waits at most ms clock milliseconds (negative: forever); false on time-out.
    static bool Wait(QWaitCondition& condition, QMutex& mutex, qint64 ms);
    static bool Acquire(QSemaphore& semaphore, int permits, qint64 ms);

    // Clock milliseconds since an arbitrary, fixed origin.
    static qint64 Milliseconds();
    // Local time stamp with microseconds, advancing at the clock's speed.
    static boost::posix_time::ptime Now();

    // A time limit of ms clock milliseconds that also lasts at least realMs
    // real milliseconds: an accelerated clock on a busy machine must not
    // turn a generous limit into a few real milliseconds.
    static qint64 AtLeastReal(qint64 ms, qint64 realMs);

    // Real milliseconds that correspond to ms clock milliseconds (at least 1
    // for a positive duration, so that short waits still yield).
    static qint64 ToRealMs(qint64 ms);
};

} // namespace Kalvex
