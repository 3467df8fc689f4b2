#pragma once

#include "InstrumentFamilies.h"
#include "RunRecorder.h"
#include "TestExitStatus.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class SingleTest;
class TestSuite;

// Runs one test suite on a worker thread and reports through queued signals.
// One object per run: it is moved to a fresh QThread, one start is queued to
// it (a `Kalvex::RunStart`), and it deletes itself after `finished`.
class TestThread : public QObject
{
    Q_OBJECT

public:
    explicit TestThread(QObject* mainWindow);
    ~TestThread() override;

signals:
    void progressOverallValue(int xValue);
    void progressOverallMaximum(int xMaximum);
    void progressSingleValue(int xValue);
    void progressSingleMaximum(int xMaximum);
    void suiteName(QString xUser, QString xDeveloper);
    void singleStepName(QString xName);
    void log(QString xUser, QString xDeveloper);
    void logTitle(QString xTitle);
    // The run's record, just before finished; its report is left to the
    // receiver, which holds the whole text.
    void recorded(Kalvex::History::RunRecord xRecord);
    void finished(Kalvex::TestExitStatus xStatus, QString xTestTitle);

public slots:
    void StartTestTavio(QString xPath);
    void StartTestGantro(QString xPath);
    void StartTestRolvo(QString xPath);
    void StartTestDialto(QString xPath);
    void StartTestLumeno2(QString xPath);
    void StartEmergencyRestoreTavio(QString xPath);
    void StartGantroWhiteTransfer(QString xPath);
    void StartTavioLongTermLampTest(QString xPath);
    // Delivered directly from the GUI thread while the worker runs.
    void Abort();

public:
    // A family's device name as the missing-device suite shows it: the
    // source text of QT_TRANSLATE_NOOP3("TestThread", "Tavio", "device name"),
    // which is also the family's registered name.
    struct DeviceName
    {
        const char* source;
        const char* comment;
    };

    // The test of the registered family of that name for the connected
    // instrument at path (the first one for an empty path), else the
    // missing-device suite; with a service command, that procedure of the
    // family instead of its test. What a start of a family without a slot
    // of its own calls.
    void StartFamilyTest(DeviceName family, const QString& path, const QString& serviceCommand = QString());
    // A service procedure that takes the path unchecked.
    void StartServiceSuite(const QString& command, const QString& path);

private:

    void RunSuite();
    void RunCurrentTest();
    void CleanupKeepingCause(SingleTest& test);
    void EvaluateStep();
    bool AskToRepeat();
    void CloseRun(Kalvex::TestExitStatus status, const QString& message);

    QObject* mainWindow;
    std::shared_ptr<TestSuite> suite;
    std::shared_ptr<SingleTest> currentTest;
    QMutex mutex; //!< Guards suite, currentTest and their hand-over against Abort().
    std::atomic<bool> abortRequested{false};
    QString family; //!< the registered family of the run, for its record
    RunRecorder recorder;
};
