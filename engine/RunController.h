#pragma once

#include "InstrumentFamilies.h"
#include "RunRecord.h"
#include "TestExitStatus.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

// Sets up one test run at a time on a worker thread and relays its signals
// on the GUI thread. The main window owns one and connects its widgets to it.
class RunController : public QObject
{
    Q_OBJECT

public:
    explicit RunController(QObject* mainWindow, QObject* parent = nullptr);
    // Joins the worker (see StopAndJoin).
    ~RunController() override;

    // Stops a run still going and returns once its worker thread has ended,
    // its libraries reset. The calling (GUI) thread's events are served
    // meanwhile: the worker may need them to close its dialogs.
    void StopAndJoin();

    bool IsRunning() const { return running; }

    // Starts the run by queueing xStart (a start of TestThread, e.g.
    // `&TestThread::StartTestTavio`) to a fresh worker. Ignored while a run
    // is active; without a start the run fails at once.
    void SetupTestThread(Kalvex::RunStart xStart, QString xPath);

public slots:
    // Stop: reaches the running test directly; nobody listens when idle.
    void RequestAbort();

signals:
    void runStarting();
    void progressOverallValue(int xValue);
    void progressOverallMaximum(int xMaximum);
    void progressSingleValue(int xValue);
    void progressSingleMaximum(int xMaximum);
    void suiteName(QString xUser, QString xDeveloper);
    void singleStepName(QString xName);
    void log(QString xUser, QString xDeveloper);
    void logTitle(QString xTitle);
    void recorded(Kalvex::History::RunRecord xRecord);
    void finished(Kalvex::TestExitStatus xStatus, QString xTestTitle);
    void Abort();

private slots:
    void TestDone(Kalvex::TestExitStatus xStatus, QString xTestTitle);

private:
    QObject* mainWindow;
    bool running = false;
    QPointer<QThread> worker; //!< The thread of the latest run until it is gone.
};
