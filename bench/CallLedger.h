#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <set>

namespace Kalvex {
namespace Bench {

// What the program asked of the simulated instruments, and when: per
// instrument the clock time of the last library call that addressed it, and
// per library the calls running now and when they returned. Tools that judge
// a run (the scenario player's fault sweep) ask it whether a run went on
// using an instrument after it was gone, and how long a call held up a Stop.
//
// The stand-in libraries feed it: each C entry point holds a Call for its
// length, and each stand-in tells Addressed() where it resolves a call to a
// simulated instrument.
class CallLedger
{
public:
    static CallLedger& Instance();

    // Real milliseconds on a steady clock, the time base of the returns below.
    static qint64 RealMs();

    // The program's call being resolved to this instrument (bench id); only
    // counts inside a Call. Calls that only let an instrument go (closing
    // it, releasing a handler) do not count: a run may close what has gone.
    void Addressed(const QString& benchId);
    // The call addresses the one instrument of a kind that the library
    // drives, and none is there: every instrument of that device type on the
    // bench counts as addressed.
    void AddressedAnyOf(int deviceType);

    // Clock milliseconds (Kalvex::Clock) of the last call addressing the
    // instrument, at its return; -1 when there was none.
    qint64 LastCallMs(const QString& benchId) const;
    // Forgets every call (a tool starting a run afresh).
    void Clear();

    // Calls running now, by library ("Tavio", "Dialto", ...); empty if none.
    QStringList Running() const;
    // Marks the calls running now; WatchedReturnedRealMs() then tells when
    // the last of them returned: -1 while one is still running, 0 when none
    // was marked.
    int WatchRunning();
    qint64 WatchedReturnedRealMs() const;
    // The same in clock milliseconds (Kalvex::Clock).
    qint64 WatchedReturnedClockMs() const;
    // Since WatchRunning(): how long at least one of the program's calls was
    // running, in real and in clock milliseconds. A Stop cannot cut a call
    // short, and the run may make calls after Stop (the carriage sent home):
    // that time is the library's, not the program's.
    qint64 BusyRealMsSinceWatch() const;
    qint64 BusyClockMsSinceWatch() const;

    // Held by a library's C entry point for the length of the call.
    class Call
    {
    public:
        enum Kind { Using, LettingGo };
        explicit Call(const char* library, Kind kind = Using);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        quint64 id;
        bool lettingGoBefore;
        std::set<QString> addressed; // by the outermost call of a thread

    };

private:
    CallLedger() = default;
    quint64 Begin(const char* library);
    void Stamp(const QString& benchId, qint64 clockMs);
    void End(quint64 id);

    mutable std::mutex mutex; //!< Guards every member below.
    std::map<QString, qint64> lastCallMs;
    std::map<quint64, QString> running; // call id -> library
    std::set<quint64> watched;           // marked calls not yet returned
    qint64 watchedReturnedMs = 0;
    qint64 watchedReturnedClockMs = 0;
    // Time inside calls since the mark: closed spans, and where the span
    // running now began (real, clock).
    qint64 busyRealMs = 0, busyClockMs = 0;
    qint64 busySinceRealMs = 0, busySinceClockMs = 0;
    bool watching = false;
    quint64 nextId = 1;
};

// The body of a stand-in library's C entry point: the program's call,
// counted for its length, answered by the stand-in's member.
//   DIALTO_API int DIALTO_CALL DialtoGetDialPosition(void)
//   {
//       return StandInCall("Dialto", &DialtoStandIn::GetDialPosition);
//   }
template <typename StandIn, typename Result, typename... Params, typename... Args>
Result StandInCall(const char* library, CallLedger::Call::Kind kind, Result (StandIn::*answer)(Params...), Args... args)
{
    const CallLedger::Call call(library, kind);
    return (StandIn::Instance().*answer)(args...);
}

template <typename StandIn, typename Result, typename... Params, typename... Args>
Result StandInCall(const char* library, Result (StandIn::*answer)(Params...), Args... args)
{
    return StandInCall(library, CallLedger::Call::Using, answer, args...);
}

} // namespace Bench
} // namespace Kalvex
