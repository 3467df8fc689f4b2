/*
 * Runs scheduled actions on one worker thread, started by the first Schedule, from a queue keyed
 * by clock due time and then id, so actions due together run in scheduling order. Run sleeps on
 * the condition until the head falls due or the queue changes, and drops the mutex while an action
 * runs. The destructor sets stopping, empties the queue and joins the thread.
 */
#include "BenchScheduler.h"

#include "Clock.h"
#include "BenchLog.h"

#include <QMutexLocker>

#include <exception>

namespace Kalvex {
namespace Bench {

BenchScheduler::BenchScheduler(QString name) : name(std::move(name)) {}

BenchScheduler::~BenchScheduler()
{
    {
        QMutexLocker lock(&mutex);
        stopping = true;
        queue.clear();
        changed.wakeAll();
    }
    if (thread.joinable())
        thread.join();
}

BenchScheduler::Id BenchScheduler::Schedule(qint64 clockMs, std::function<void()> action)
{
    QMutexLocker lock(&mutex);
    if (stopping)
        return 0;
    // The thread is made under the lock, so a scheduler that never gets an action never starts
    // one.
    if (!thread.joinable()) {
        thread = std::thread([this] { Run(); });
        threadId = thread.get_id();
    }
    const Id id = nextId++;
    // Negative delays clamp to zero: Schedule(-5, a) at clock 1000 files a under (1000, id).
    queue.emplace(std::make_pair(Clock::Milliseconds() + qMax<qint64>(0, clockMs), id), std::move(action));
    changed.wakeAll();
    return id;
}

bool BenchScheduler::Cancel(Id id)
{
    QMutexLocker lock(&mutex);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->first.second == id) {
            queue.erase(it);
            changed.wakeAll();
            return true;
        }
    }
    return false;
}

bool BenchScheduler::IsOwnThread() const
{
    QMutexLocker lock(&mutex);
    return std::this_thread::get_id() == threadId;
}

void BenchScheduler::Run()
{
    QMutexLocker lock(&mutex);
    while (!stopping) {
        if (queue.empty()) {
            Clock::Wait(changed, mutex, -1);
            continue;
        }
        const qint64 remaining = queue.begin()->first.first - Clock::Milliseconds();
        if (remaining > 0) {
            Clock::Wait(changed, mutex, remaining);
            continue;
        }
        std::function<void()> action = std::move(queue.begin()->second);
        queue.erase(queue.begin());
        // Unlocked while the action runs, so it may Schedule or Cancel others; Cancel no longer
        // finds it.
        lock.unlock();
        try {
            action();
        } catch (const std::exception& e) {
            qCWarning(lcBench).noquote() << name << "action failed:" << e.what();
        }
        action = nullptr; // its captures go before the lock is taken again
        lock.relock();
        changed.wakeAll();
    }
}

} // namespace Bench
} // namespace Kalvex
