#include "CallLedger.h"

#include "Clock.h"
#include "VirtualBus.h"

#include <chrono>

namespace Kalvex {
namespace Bench {

namespace {
// The program's calls this thread is inside (the bench's own threads call
// the stand-ins' classes too, and those calls are not the program's), and
// whether the innermost only lets an instrument go.
thread_local int callDepth = 0;
thread_local bool lettingGo = false;
// The instruments the outermost call of this thread has addressed so far.
thread_local std::set<QString>* addressedInCall = nullptr;
} // namespace

CallLedger& CallLedger::Instance()
{
    static CallLedger ledger;
    return ledger;
}

qint64 CallLedger::RealMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CallLedger::Addressed(const QString& benchId)
{
    if (callDepth == 0 || lettingGo || benchId.isEmpty())
        return;
    if (addressedInCall)
        addressedInCall->insert(benchId);
    // Stamped now too, so the time stays current while a long call is still running.
    Stamp(benchId, Clock::Milliseconds());
}

void CallLedger::Stamp(const QString& benchId, qint64 clockMs)
{
    std::lock_guard<std::mutex> lock(mutex);
    qint64& last = lastCallMs[benchId];
    // qMax keeps the latest time: stamps of 1200 and then 900 leave 1200.
    last = qMax(last, clockMs);
}

void CallLedger::AddressedAnyOf(int deviceType)
{
    if (callDepth == 0 || lettingGo)
        return;
    // Goes through Addressed per instrument, so the depth and letting-go rules apply to each.
    for (const VirtualInstrument& instrument : VirtualBus::Instance().Instruments()) {
        if (instrument.deviceType == deviceType)
            Addressed(instrument.id);
    }
}

qint64 CallLedger::LastCallMs(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = lastCallMs.find(benchId);
    return found == lastCallMs.end() ? -1 : found->second;
}

void CallLedger::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    lastCallMs.clear();
    watched.clear();
    watchedReturnedMs = 0;
    watchedReturnedClockMs = 0;
    // With watching false, End adds no busy time until the next WatchRunning.
    watching = false;
    busyRealMs = busyClockMs = 0;
}

QStringList CallLedger::Running() const
{
    std::lock_guard<std::mutex> lock(mutex);
    QStringList libraries;
    for (const auto& [id, library] : running)
        libraries << library;
    return libraries;
}

int CallLedger::WatchRunning()
{
    std::lock_guard<std::mutex> lock(mutex);
    watched.clear();
    for (const auto& [id, library] : running)
        watched.insert(id);
    watchedReturnedMs = 0;
    watchedReturnedClockMs = 0;
    watching = true;
    busyRealMs = busyClockMs = 0;
    busySinceRealMs = RealMs();
    busySinceClockMs = Clock::Milliseconds();
    return int(watched.size());
}

qint64 CallLedger::WatchedReturnedRealMs() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return watched.empty() ? watchedReturnedMs : -1;
}

qint64 CallLedger::WatchedReturnedClockMs() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return watched.empty() ? watchedReturnedClockMs : -1;
}

qint64 CallLedger::BusyRealMsSinceWatch() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Closed spans plus the open one: busyRealMs 300 and a span opened at real 10000, read at
    // 10050, give 350.
    return busyRealMs + (running.empty() ? 0 : RealMs() - busySinceRealMs);
}

qint64 CallLedger::BusyClockMsSinceWatch() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return busyClockMs + (running.empty() ? 0 : Clock::Milliseconds() - busySinceClockMs);
}

quint64 CallLedger::Begin(const char* library)
{
    const qint64 now = RealMs();
    const qint64 clockNow = Clock::Milliseconds();
    std::lock_guard<std::mutex> lock(mutex);
    // The first call to start while none runs opens the busy span.
    if (running.empty()) {
        busySinceRealMs = now;
        busySinceClockMs = clockNow;
    }
    const quint64 id = nextId++;
    running.emplace(id, QString::fromLatin1(library));
    return id;
}

void CallLedger::End(quint64 id)
{
    const qint64 now = RealMs();
    const qint64 clockNow = Clock::Milliseconds();
    std::lock_guard<std::mutex> lock(mutex);
    running.erase(id);
    // The last running call to end closes the span into the totals, only after WatchRunning, with
    // times read before the lock.
    if (running.empty() && watching) {
        busyRealMs += now - busySinceRealMs;
        busyClockMs += clockNow - busySinceClockMs;
    }
    // Only marked calls move the return times, and qMax keeps the latest.
    if (watched.erase(id) > 0) {
        watchedReturnedMs = qMax(watchedReturnedMs, now);
        watchedReturnedClockMs = qMax(watchedReturnedClockMs, clockNow);
    }
}

CallLedger::Call::Call(const char* library, Kind kind)
    : id(CallLedger::Instance().Begin(library)), lettingGoBefore(lettingGo)
{
    // Only the outermost Call points the thread's collector at its own set; nested Calls add to
    // it.
    if (callDepth++ == 0)
        addressedInCall = &addressed;
    // The destructor restores the enclosing value, so a using call nested in a letting-go one
    // still counts.
    lettingGo = kind == LettingGo;
}

CallLedger::Call::~Call()
{
    if (--callDepth == 0) {
        addressedInCall = nullptr;
        // A call that was running when its instrument left answered after
        // it had gone: its answer counts at its return.
        const qint64 now = Clock::Milliseconds();
        for (const QString& benchId : addressed)
            CallLedger::Instance().Stamp(benchId, now);
    }
    lettingGo = lettingGoBefore;
    CallLedger::Instance().End(id);
}

} // namespace Bench
} // namespace Kalvex
