/*
 * Drives a run on the worker thread. A Start slot picks a family's or a service's suite factory
 * and a device path, and falls back to the missing-device suite when no connected path matches.
 * RunSuite builds the tests and runs each one through RunCurrentTest, which runs the steps and
 * passes each to EvaluateStep to log, record and throw on failure. A failed step's exception
 * climbs through the repeat question to RunSuite, whose handlers end the run through CloseRun with
 * one status. Abort, called from another thread, sets the atomic flag and aborts the current test
 * under the mutex that also guards swapping suite and currentTest.
 */
#include "TestThread.h"

#include "CheckerException.h"
#include "SingleTest.h"
#include "TestSuite.h"
#include "TestSuiteMissingDevice.h"
#include "UserPrompter.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <exception>

using Kalvex::InstrumentFamilies;
using Kalvex::TestExitStatus;

Q_LOGGING_CATEGORY(lcRun, "kalvex.engine.run")

namespace {

// These registrations run when the file loads, so both types can cross threads in queued signals.
// The constructor's Q_UNUSED refers to these constants, which are otherwise unread.
const int registeredStatus = qRegisterMetaType<Kalvex::TestExitStatus>("Kalvex::TestExitStatus");
const int registeredRecord = qRegisterMetaType<Kalvex::History::RunRecord>();

QString Outcome(TestExitStatus status)
{
    // Failed, and any value not listed, both give "FAIL".
    switch (status) {
    case Kalvex::Passed:
        return QStringLiteral("PASS");
    case Kalvex::Aborted:
        return QStringLiteral("ABORT");
    case Kalvex::Failed:
        break;
    }
    return QStringLiteral("FAIL");
}

QString TipText(const QString& tip)
{
    return QCoreApplication::translate("TestThread", "Tip:\n%1").arg(tip);
}

} // namespace

TestThread::TestThread(QObject* mainWindow) : mainWindow(mainWindow)
{
    Q_UNUSED(registeredStatus);
    Q_UNUSED(registeredRecord);
    // Each family's hook runs once for every run object created.
    for (const Kalvex::FamilyModule& family : InstrumentFamilies::All()) {
        if (family.onRunCreated)
            family.onRunCreated();
    }
}

TestThread::~TestThread()
{
    {
        QMutexLocker lock(&mutex);
        // The test and suite are released under the lock, so Abort never reaches a test while it
        // is being destroyed. Exceptions are dropped so the family hooks below still run.
        try {
            currentTest.reset();
            suite.reset();
        } catch (...) {
        }
    }
    for (const Kalvex::FamilyModule& family : InstrumentFamilies::All()) {
        try {
            if (family.onRunDestroyed)
                family.onRunDestroyed();
        } catch (...) {
        }
    }
}

void TestThread::StartTestTavio(QString xPath)
{
    // The macro keeps the untranslated name with its comment for translation. The name is
    // translated only where the missing-device suite is titled.
    StartFamilyTest(QT_TRANSLATE_NOOP3("TestThread", "Tavio", "device name"), xPath);
}

void TestThread::StartTestGantro(QString xPath)
{
    StartFamilyTest(QT_TRANSLATE_NOOP3("TestThread", "Gantro", "device name"), xPath);
}

void TestThread::StartTestRolvo(QString xPath)
{
    StartFamilyTest(QT_TRANSLATE_NOOP3("TestThread", "Rolvo", "device name"), xPath);
}

void TestThread::StartTestDialto(QString xPath)
{
    StartFamilyTest(QT_TRANSLATE_NOOP3("TestThread", "Dialto", "device name"), xPath);
}

void TestThread::StartTestLumeno2(QString xPath)
{
    StartFamilyTest(QT_TRANSLATE_NOOP3("TestThread", "Lumeno2", "device name"), xPath);
}

void TestThread::StartEmergencyRestoreTavio(QString xPath)
{
    StartFamilyTest(QT_TRANSLATE_NOOP3("TestThread", "Tavio", "device name"), xPath, "StartEmergencyRestoreTavio");
}

void TestThread::StartGantroWhiteTransfer(QString xPath)
{
    StartServiceSuite("StartGantroWhiteTransfer", xPath);
}

void TestThread::StartTavioLongTermLampTest(QString xPath)
{
    StartServiceSuite("StartTavioLongTermLampTest", xPath);
}

void TestThread::StartFamilyTest(DeviceName family, const QString& path, const QString& serviceCommand)
{
    const Kalvex::FamilyModule module = InstrumentFamilies::Module(QString::fromUtf8(family.source));
    this->family = QString::fromUtf8(family.source);
    const QStringList paths = module.connectedDevicePaths ? module.connectedDevicePaths() : QStringList();
    // An empty path picks the first connected instrument. A path not in the list gives -1, which,
    // like an empty list, leads to the missing-device suite.
    const int index = path.isEmpty() ? 0 : int(paths.indexOf(path));
    // A service command changes only the factory; the device paths still come from the family's
    // module.
    const auto factory = serviceCommand.isEmpty() ? module.createSuite
                                                  : InstrumentFamilies::Service(serviceCommand).create;

    try {
        std::shared_ptr<TestSuite> created;
        if (index >= 0 && index < paths.size() && factory)
            created = factory(mainWindow, paths.at(index));
        else
            created = std::make_shared<TestSuiteMissingDevice>(
                mainWindow, QCoreApplication::translate("TestThread", family.source, family.comment));
        // The factory runs outside the lock; only the swap of the suite pointer is guarded.
        QMutexLocker lock(&mutex);
        suite = created;
    } catch (const std::exception& e) {
        CloseRun(Kalvex::Failed, QString::fromUtf8(e.what()));
        return;
    }
    RunSuite();
}

void TestThread::StartServiceSuite(const QString& command, const QString& path)
{
    const auto factory = InstrumentFamilies::Service(command).create;
    // The last family whose services hold the command sets the name. With no match, family keeps
    // the value it already had.
    for (const Kalvex::FamilyModule& module : InstrumentFamilies::All()) {
        for (const Kalvex::ServiceSuite& service : module.services) {
            if (service.command == command)
                family = module.name;
        }
    }
    if (!factory) {
        CloseRun(Kalvex::Failed, "No test for this device");
        return;
    }
    try {
        std::shared_ptr<TestSuite> created = factory(mainWindow, path);
        QMutexLocker lock(&mutex);
        suite = created;
    } catch (const std::exception& e) {
        CloseRun(Kalvex::Failed, QString::fromUtf8(e.what()));
        return;
    }
    RunSuite();
}

void TestThread::Abort()
{
    QMutexLocker lock(&mutex);
    abortRequested = true;
    if (currentTest)
        currentTest->Abort();
}

void TestThread::RunSuite()
{
    if (!suite) {
        CloseRun(Kalvex::Failed, QString());
        return;
    }
    try {
        // The flag is not cleared here: a Stop pressed between Start and the
        // first step must end the run.
        recorder.Begin(family, suite->DeveloperName());
        emit suiteName(suite->UserName(), suite->DeveloperName());
        suite->BuildTests();
        emit progressOverallMaximum(suite->TestCount());

        for (int i = 0; i < suite->TestCount(); ++i) {
            // Stop is seen here between tests; within a test, it reaches each step through
            // SetRunAbortFlag.
            if (abortRequested)
                break;
            {
                // The test is swapped and built under the mutex, so Abort never calls a test that
                // is being replaced.
                QMutexLocker lock(&mutex);
                currentTest = suite->GetTest(i);
                currentTest->SetRunAbortFlag(&abortRequested);
                currentTest->BuildSteps();
            }
            emit progressOverallMaximum(suite->TestCount());
            emit progressOverallValue(i);
            RunCurrentTest();
            // Reached only when the test did not throw; failed attempts were cleaned up already,
            // so Cleanup may run twice for one test.
            currentTest->Cleanup();
        }
        CloseRun(abortRequested ? Kalvex::Aborted : Kalvex::Passed, QString());
    } catch (const std::exception& e) {
        // Any exception while Stop was requested ends the run as ABORT rather than FAIL.
        if (abortRequested)
            CloseRun(Kalvex::Aborted, QString());
        else
            CloseRun(Kalvex::Failed, QString::fromUtf8(e.what()));
    } catch (...) {
        CloseRun(abortRequested ? Kalvex::Aborted : Kalvex::Failed, QString());
    }
}

void TestThread::RunCurrentTest()
{
    SingleTest& test = *currentTest;
    // A test with no steps logs nothing and records no attempt.
    if (test.StepCount() < 1)
        return;
    emit progressSingleMaximum(test.StepCount());
    emit singleStepName(test.Name());

    bool repeat = false;
    do {
        repeat = false;
        // Each pass of the loop is one attempt. Because the same object is passed again, a repeat
        // is recorded as a new attempt under the same test.
        recorder.BeginAttempt(test);
        emit log(test.Name().isEmpty() ? QString() : "\n" + test.Name() + "\n",
                 test.DeveloperName().isEmpty() ? QString() : "\n" + test.DeveloperName() + "\n");
        try {
            emit progressSingleValue(0);
            test.ClearTip();
            test.PrepareRun();
            // Stop ends the attempt between steps without throwing, so RunSuite then sees the flag
            // and ends the run as ABORT.
            for (int i = 0; i < test.StepCount() && !abortRequested; ++i) {
                emit progressSingleValue(i);
                test.RunStep(i);
                EvaluateStep();
            }
        } catch (...) {
            // The cleanup runs before the question, so the instrument is reset before the person
            // decides.
            CleanupKeepingCause(test);
            repeat = AskToRepeat();
            // This rethrows the attempt's exception, either EvaluateStep's CheckerException or
            // whatever a step or PrepareRun threw, and that ends the run.
            if (!repeat)
                throw;
            test.CountRepeat();
            emit log("\n" + QCoreApplication::translate("TestThread", "Repeating test..."),
                     QString("\nRepeating test %1...").arg(test.RepeatCount() + 1));
        }
    } while (repeat && !abortRequested);
}

void TestThread::CleanupKeepingCause(SingleTest& test)
{
    // The attempt failed already; a clean-up that fails too (an instrument
    // that has gone cannot be reset) must not replace the failure's cause.
    try {
        test.Cleanup();
    } catch (const std::exception& e) {
        qCWarning(lcRun) << "Clean-up after a failed attempt of" << test.DeveloperName() << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcRun) << "Clean-up after a failed attempt of" << test.DeveloperName() << "failed";
    }
}

void TestThread::EvaluateStep()
{
    SingleTest& test = *currentTest;
    QString user;
    QString developer;
    const bool passed = test.TakeResult(user, developer);
    // The record gets the step's unindented text, while the log gets TakeResult's indented copy.
    // Each receives the tip separately.
    QString recordedUser = test.StepUserText();
    // The tip and the closing newline are added only on a real failure, not when the step failed
    // because of a Stop.
    if (!passed && !test.IsAborted()) {
        const QString tip = test.GetTip();
        if (!tip.isEmpty()) {
            user += "\n\n" + TipText(tip);
            recordedUser += "\n\n" + TipText(tip);
        }
        if (!user.endsWith('\n'))
            user += '\n';
    }
    // The step is recorded before the throw below, so a failing step still appears in the record.
    recorder.AddStep(test, passed, recordedUser, test.StepDeveloperText());
    emit log(user, developer);
    // The message is empty because the failure's text has already been logged; the throw only
    // signals RunCurrentTest to stop the attempt.
    if (!passed)
        throw CheckerException(std::string());
}

bool TestThread::AskToRepeat()
{
    SingleTest& test = *currentTest;
    // No question is asked after Stop or for tests that cannot repeat. A missing prompter below
    // also means no repeat.
    if (!test.CanRepeat() || abortRequested)
        return false;
    QString message = QCoreApplication::translate("TestThread", "Do you want to repeat this test?");
    const QString tip = test.GetTip();
    if (!tip.isEmpty())
        message += "\n\n" + TipText(tip);
    Kalvex::UserPrompter* prompter = Kalvex::CurrentUserPrompter();
    if (!prompter)
        return false;
    return prompter->ShowYesNo(mainWindow, QCoreApplication::translate("TestThread", "Test failed"), message)
           == Kalvex::AnswerYes;
}

void TestThread::CloseRun(TestExitStatus status, const QString& message)
{
    QString user = "\n*** ";
    QString developer = "\n*** ";
    switch (status) {
    case Kalvex::Passed:
        user += QCoreApplication::translate("TestThread", "PASS");
        developer += "PASS";
        break;
    case Kalvex::Failed:
        user += QCoreApplication::translate("TestThread", "FAIL");
        // With a message, the developer line reads e.g. "*** FAILED with 'No test for this device'
        // ***".
        developer += message.isEmpty() ? QString("FAIL") : "FAILED with '" + message + "'";
        break;
    case Kalvex::Aborted:
        user += QCoreApplication::translate("TestThread", "ABORT");
        developer += "ABORT";
        break;
    }
    user += " ***\n";
    developer += " ***\n";
    // The suite's notes go only to the developer text, separated by blank lines.
    if (suite && !suite->ReportNotes().isEmpty())
        developer += "\n" + suite->ReportNotes().join("\n\n");
    emit log(user, developer);

    if (suite) {
        QString title = suite->DeviceName();
        if (!suite->SerialNumber().isEmpty())
            title += " " + suite->SerialNumber();
        emit logTitle(title);
        // CloseDevice errors are dropped so the record and the finished signal are still emitted.
        try {
            suite->CloseDevice();
        } catch (...) {
        }
    }
    // Finish reads the instrument facts and serial while the suite is still held.
    emit recorded(recorder.Finish(Outcome(status), suite.get()));
    // When no suite was created, the finished signal carries "Unknown Test" as its name.
    emit finished(status, suite ? suite->UserName()
                                : QCoreApplication::translate("TestThread", "Unknown Test"));
}
