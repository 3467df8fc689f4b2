/*
 * Runs one test at a time: each run gets a new QThread and a TestThread moved onto it, whose
 * signals are forwarded through this object on the GUI thread. running is set at the start and
 * cleared in TestDone, which emits finished. The worker pointer follows the latest thread until
 * that thread deletes itself.
 */
#include "RunController.h"

#include "TestThread.h"

#include <QEventLoop>
#include <QMutex>
#include <QThread>

#include <memory>

namespace {
// The worker deletes its TestThread soon after `finished`; Stop may be
// pressed at that very moment. Abort reaches the test only through this
// guard, which the worker clears while it emits `finished`.
struct AbortTarget
{
    QMutex mutex; //!< Guards test.
    TestThread* test = nullptr;
};
} // namespace

RunController::RunController(QObject* mainWindow, QObject* parent)
    : QObject(parent), mainWindow(mainWindow)
{
    // The registration lets TestExitStatus travel through the queued connection from the worker's
    // finished to TestDone.
    qRegisterMetaType<Kalvex::TestExitStatus>("Kalvex::TestExitStatus");
}

RunController::~RunController()
{
    StopAndJoin();
}

void RunController::StopAndJoin()
{
    if (!worker)
        return;
    if (running)
        emit Abort();
    QEventLoop loop;
    // Connecting before checking isFinished means a thread that ends between the two steps still
    // quits the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    if (!worker->isFinished())
        loop.exec();
    // The loop can run the thread's deferred deletion, which clears the QPointer, so it is checked
    // again.
    if (worker)
        worker->wait();
}

void RunController::SetupTestThread(Kalvex::RunStart xStart, QString xPath)
{
    if (running)
        return;
    emit runStarting();

    auto* thread = new QThread;
    auto* test = new TestThread(mainWindow);

    connect(test, &TestThread::progressOverallValue, this, &RunController::progressOverallValue);
    connect(test, &TestThread::progressSingleValue, this, &RunController::progressSingleValue);
    connect(test, &TestThread::progressOverallMaximum, this, &RunController::progressOverallMaximum);
    connect(test, &TestThread::progressSingleMaximum, this, &RunController::progressSingleMaximum);
    connect(test, &TestThread::suiteName, this, &RunController::suiteName);
    connect(test, &TestThread::singleStepName, this, &RunController::singleStepName);
    connect(test, &TestThread::log, this, &RunController::log);
    connect(test, &TestThread::logTitle, this, &RunController::logTitle);
    connect(test, &TestThread::recorded, this, &RunController::recorded);
    connect(test, &TestThread::finished, this, &RunController::TestDone);
    auto target = std::make_shared<AbortTarget>();
    target->test = test;
    // This runs on the worker as finished is emitted, before the queued deleteLater destroys the
    // test, so a later Abort finds null rather than a deleted object.
    connect(test, &TestThread::finished, test, [target] {
        QMutexLocker lock(&target->mutex);
        target->test = nullptr;
    }, Qt::DirectConnection);
    // Runs on the thread that emits Abort; the lock keeps the pointer from being cleared midway
    // through the call.
    const auto abortConnection = connect(this, &RunController::Abort, this, [target] {
        QMutexLocker lock(&target->mutex);
        if (target->test)
            target->test->Abort();
    }, Qt::DirectConnection);
    connect(test, &TestThread::finished, this, [this, abortConnection] { disconnect(abortConnection); });
    connect(test, &TestThread::finished, thread, &QThread::quit);
    connect(test, &TestThread::finished, test, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    test->moveToThread(thread);
    worker = thread;
    thread->start(QThread::InheritPriority);
    running = true;

    if (xStart) {
        QMetaObject::invokeMethod(test, [test, xStart, xPath] { xStart(*test, xPath); }, Qt::QueuedConnection);
    } else {
        // No start: nothing runs on the worker; let it go at once.
        disconnect(abortConnection);
        // The test never emits finished here, so its deletion is tied to the thread's end.
        connect(thread, &QThread::finished, test, &QObject::deleteLater);
        thread->quit();
        TestDone(Kalvex::Failed, "No test for this device");
    }
}

void RunController::RequestAbort()
{
    emit Abort();
}

void RunController::TestDone(Kalvex::TestExitStatus xStatus, QString xTestTitle)
{
    // Cleared before finished is emitted so that a receiver may start the next run at once.
    running = false;
    emit finished(xStatus, xTestTitle);
}
