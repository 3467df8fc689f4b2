#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTest>

#include <atomic>
#include <functional>

// Runs a piece of a test on a worker thread, as a test step runs. The GUI
// thread keeps its event loop turning (QTRY_*, QTest::qWait) so that the
// worker's blocking calls are served. Destruction waits for the worker while
// serving those calls, and aborts the test program with a clear message
// rather than hang when the worker never ends.
class WorkerThread : public QThread
{
public:
    explicit WorkerThread(std::function<void()> body) : body(std::move(body)) {}
    ~WorkerThread() override { Join(20000); }

    // Serves the worker's calls until it has ended; false on time-out.
    bool Join(int timeoutMs)
    {
        if (!isRunning())
            return true;
        const QDeadlineTimer deadline(timeoutMs);
        while (!wait(10)) {
            QTest::qWait(5);
            if (deadline.hasExpired()) {
                qFatal("a worker thread of the test did not end within %d ms", timeoutMs);
                return false;
            }
        }
        return true;
    }

    std::atomic<bool> done{false};

protected:
    void run() override
    {
        body();
        done = true;
    }

private:
    std::function<void()> body;
};
