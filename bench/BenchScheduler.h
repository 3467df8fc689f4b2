#pragma once

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <map>
#include <thread>
#include <utility>

namespace Kalvex {
namespace Bench {

// One thread that runs actions at clock time (Kalvex::Clock), in the order
// they fall due; actions due at the same moment run in the order they were
// scheduled. The bench uses one for the person's timed actions (reaction
// times, the end of a slide) and the stand-in library one for delivering
// device events, so that neither ever runs on the caller's thread.
class BenchScheduler
{
public:
    using Id = quint64;

    explicit BenchScheduler(QString name);
    // Drops what has not run yet and waits for a running action to finish.
    ~BenchScheduler();
    BenchScheduler(const BenchScheduler&) = delete;
    BenchScheduler& operator=(const BenchScheduler&) = delete;

    // Runs action after clockMs clock milliseconds (0: as soon as possible).
    Id Schedule(qint64 clockMs, std::function<void()> action);
    // False when the action has already started or is unknown.
    bool Cancel(Id id);
    // True on the scheduler's own thread (inside an action).
    bool IsOwnThread() const;

private:
    void Run();

    const QString name;
    mutable QMutex mutex; //!< Guards everything below.
    QWaitCondition changed;
    std::map<std::pair<qint64, Id>, std::function<void()>> queue; // by due time, then order
    Id nextId = 1;
    bool stopping = false;
    std::thread thread;
    std::thread::id threadId;
};

} // namespace Bench
} // namespace Kalvex
