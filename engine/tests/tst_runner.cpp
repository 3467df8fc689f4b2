// The suite runner as a person sees it in the report: step texts, tips,
// repeats, abort, exceptions, closing lines and titles, run on a real worker.

#include "CheckerException.h"
#include "RunHarness.h"
#include "TestSuiteMissingDevice.h"
#include "RunRecorder.h"
#include "TestThread.h"

#include <QtTest>

#include <stdexcept>

using Body = ScriptedTest::Body;

namespace {
// A step body that logs one text, records a pass and returns true, so the test goes on to its next
// body.
Body Passing(const QString& text = "Check")
{
    return [text](ScriptedTest& t) {
        t.AppendLog(text);
        t.AppendResult(true);
        return true;
    };
}
// A step body that logs "Check" and records a fail. It sets the tip only after the result, which
// is the order the report shows the tip in.
Body Failing(const QString& tip = QString())
{
    return [tip](ScriptedTest& t) {
        t.AppendLog("Check");
        t.AppendResult(false);
        t.SetTip(tip);
        return false;
    };
}
} // namespace

class RunnerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedPrompter> prompterHolder;
    // The prompter is owned here and installed globally in init. The suite is shared with the
    // harness through RunHarness::UseSuite.
    ScriptedPrompter& Prompter() { return *prompterHolder; }
    std::shared_ptr<ScriptedSuite> suite;

    // The test is queued on the suite's toAdd list. The returned pointer lets a test function
    // inspect or change it later, such as cleanups or buildStepsThrows.
    std::shared_ptr<ScriptedTest> AddTest(const QString& name, std::vector<Body> bodies, bool canRepeat = false)
    {
        auto test = std::make_shared<ScriptedTest>(suite.get(), name, std::move(bodies), canRepeat);
        suite->toAdd.push_back(test);
        return test;
    }

private slots:
    // QtTest calls init before each test function. Some functions also call it themselves to start
    // a second scenario with a fresh prompter and suite.
    void init()
    {
        prompterHolder = std::make_unique<ScriptedPrompter>();
        Kalvex::InstallUserPrompter(prompterHolder.get());
        suite = std::make_shared<ScriptedSuite>(nullptr);
        RunHarness::UseSuite(suite);
    }

    // The Tavio family registered by the missing-device test is removed here. The prompter is
    // uninstalled before the next init replaces and destroys it.
    void cleanup()
    {
        Kalvex::InstrumentFamilies::Unregister("Tavio");
        Kalvex::InstallUserPrompter(nullptr);
        suite.reset();
    }

    void passingSuiteLogsIndentedStepsAndPass()
    {
        // Each step's log text is indented by two spaces, line by line, and ends with ":
        // Successful". The test "Empty" has no bodies and leaves no lines. The run closes with
        // "*** PASS ***".
        AddTest("Button", {Passing("Press\nthe button"), Passing()});
        AddTest("Empty", {});
        RunHarness run;
        QVERIFY(run.Run());
        QCOMPARE(run.status, Kalvex::Passed);
        QCOMPARE(run.user, QString("Scripted Tests\n"
                                   "\nButton\n"
                                   "  Press\n  the button: Successful\n"
                                   "  Check: Successful\n"
                                   "\n*** PASS ***\n"));
        // With no tip and no exception, the developer text equals the user text. The title is the
        // family name alone because no serial number was set, and the suite is closed exactly
        // once.
        QCOMPARE(run.developer, run.user);
        QCOMPARE(run.finishedTitle, QString("Scripted Tests"));
        QCOMPARE(run.title, QString("Tavio"));
        QCOMPARE(suite->closed, 1);
    }

    void serialNumberCompletesTheTitleAndNotesFollowTheClosingLine()
    {
        AddTest("Info", {[](ScriptedTest& t) {
            t.OwnerSuite()->SetSerialNumber("123456");
            t.OwnerSuite()->AddReportNote("Device data A");
            t.OwnerSuite()->AddReportNote("Device data B");
            return true;
        }});
        RunHarness run;
        QVERIFY(run.Run());
        // The serial number completes the title as "Tavio 123456". The notes go only into the
        // developer text, after the closing line, each preceded by a blank line.
        QCOMPARE(run.title, QString("Tavio 123456"));
        QVERIFY(run.developer.endsWith("\n*** PASS ***\n\nDevice data A\n\nDevice data B"));
        QVERIFY(run.user.endsWith("\n*** PASS ***\n"));
    }

    void failureShowsTipOnlyWhenNotAborted()
    {
        AddTest("Lamp", {Failing("Clean the tile.")});
        RunHarness run;
        QVERIFY(run.Run());
        QCOMPARE(run.status, Kalvex::Failed);
        // The tip follows the failed step in the user text only, after two blank lines and "Tip:".
        // The test cannot repeat, so the prompter is never asked.
        QVERIFY2(run.user.contains("  Check: Fail\n\n\nTip:\nClean the tile.\n"), qPrintable(run.user));
        QVERIFY(!run.developer.contains("Tip:"));
        QVERIFY(run.developer.endsWith("\n*** FAIL ***\n"));
        QVERIFY(Prompter().Asked().isEmpty()); // cannot repeat: no question

        // Once the test is marked aborted, the tip set in the same step is not shown.
        init();
        AddTest("Lamp", {[](ScriptedTest& t) {
            t.AppendLog("Check");
            t.AppendResult(false);
            t.SetTip("never shown");
            t.MarkAborted();
            return false;
        }});
        RunHarness aborted;
        QVERIFY(aborted.Run());
        QVERIFY(!aborted.user.contains("Tip:"));
    }

    void repeatYesRunsAllStepsAgainAndNumbersAttempts()
    {
        int attempts = 0;
        AddTest("Button", {Passing("First"), [&attempts](ScriptedTest& t) {
                               t.AppendLog("Second");
                               // Attempts 1 and 2 fail and attempt 3 passes, so the prompter
                               // answers yes twice. Each yes reruns both bodies, which makes
                               // "First: Successful" appear three times.
                               const bool pass = ++attempts == 3;
                               t.AppendResult(pass);
                               if (!pass)
                                   t.SetTip("Press harder.");
                               return pass;
                           }}, true);
        Prompter().Answer({Kalvex::AnswerYes, Kalvex::AnswerYes});
        RunHarness run;
        QVERIFY(run.Run());
        QCOMPARE(run.status, Kalvex::Passed);
        QCOMPARE(run.user.count("First: Successful"), 3);
        // The developer text numbers the repeats, starting with 2 for the first repeat. The user
        // text only says "Repeating test...".
        QVERIFY(run.developer.contains("\nRepeating test 2...\nButton\n"));
        QVERIFY(run.developer.contains("\nRepeating test 3...\nButton\n"));
        QCOMPARE(run.user.count("\nRepeating test...\nButton\n"), 2);
        QCOMPARE(Prompter().Asked().size(), 2);
        // The question is a title and a message joined by "|". The last tip is appended to the
        // message after a blank line.
        QCOMPARE(Prompter().Asked().first(),
                 QString("Test failed|Do you want to repeat this test?\n\nTip:\nPress harder."));
    }

    // The record tells the report's story: each attempt of a repeated test,
    // its steps with their texts and results, each judged value with its
    // limit, the instrument and the outcome.
    void recordKeepsAttemptsStepsAndMeasurements()
    {
        // The instrument line gives the family, serial and firmware. The first Lamp attempt
        // measures 40 against AtLeast(90) and fails. One yes brings the second attempt, which
        // measures 95 and passes.
        int attempts = 0;
        AddTest("Info", {[](ScriptedTest& t) {
            t.OwnerSuite()->SetSerialNumber("1234567");
            t.OwnerSuite()->NoteInstrument("Tavio", "E", "3.6.12");
            t.AppendLog("Instrument inspection");
            t.AppendResult(true);
            return true;
        }});
        AddTest("Lamp", {[&attempts](ScriptedTest& t) {
                             const double level = ++attempts == 1 ? 40.0 : 95.0;
                             const bool pass = t.Judge("White L*", level, Kalvex::Limit::AtLeast(90.0));
                             t.AppendLog("Lamp test");
                             t.AppendResult(pass);
                             t.SetTip("Clean the tile.");
                             return pass;
                         },
                         [](ScriptedTest&) { return true; }}, true);
        Prompter().Answer({Kalvex::AnswerYes});
        RunHarness run;
        QVERIFY(run.Run());
        const Kalvex::History::RunRecord& r = run.record;
        QCOMPARE(r.outcome, QString("PASS"));
        QCOMPARE(r.suite, QString("Scripted Tests"));
        QCOMPARE(r.instrument.family, QString("Tavio"));
        QCOMPARE(r.instrument.serial, QString("1234567"));
        QCOMPARE(r.instrument.firmware, QString("3.6.12"));
        QVERIFY(!r.uid.isEmpty());
        QVERIFY(r.started.isValid() && r.started <= r.ended);
        QCOMPARE(int(r.tests.size()), 2);
        // Tests are recorded in the order they were added, so index 1 is Lamp.
        const Kalvex::History::TestRecord& lamp = r.tests[1];
        QCOMPARE(lamp.name, QString("Lamp"));
        QCOMPARE(int(lamp.attempts.size()), 2);
        // The silent second step is no step of the record.
        QCOMPARE(int(lamp.attempts[0].steps.size()), 1);
        const Kalvex::History::StepRecord& failed = lamp.attempts[0].steps[0];
        QCOMPARE(failed.name, QString("Lamp test"));
        QCOMPARE(failed.result, QString("Fail"));
        QCOMPARE(failed.developerText, QString("Lamp test: Fail"));
        QVERIFY(failed.userText.endsWith("Tip:\nClean the tile."));
        QCOMPARE(int(failed.measurements.size()), 1);
        QCOMPARE(failed.measurements[0].value, 40.0);
        // AtLeast sets only the low bound; the high bound stays empty.
        QCOMPARE(*failed.measurements[0].low, 90.0);
        QVERIFY(!failed.measurements[0].high);
        QVERIFY(!failed.measurements[0].passed);
        QCOMPARE(lamp.attempts[1].steps[0].result, QString("Successful"));
        QVERIFY(lamp.attempts[1].steps[0].measurements[0].passed);
    }

    void stepNames_data()
    {
        QTest::addColumn<QString>("developer");
        QTest::addColumn<QString>("name");
        // The name is the first non-blank line of the developer text, without its indentation.
        // Anything from ": " for the result, or from a bracketed reading such as "(from '182.5'
        // mm)", is cut off. A line with neither is kept whole.
        QTest::newRow("result") << "Reflectance drift test: Successful (0.011)" << "Reflectance drift test";
        QTest::newRow("lines") << "Instrument inspection: Successful\nSerial number Tavio: 1" << "Instrument inspection";
        QTest::newRow("no result") << "Prepare the instrument for emission measurement"
                                   << "Prepare the instrument for emission measurement";
        QTest::newRow("path") << "Open instrument '\\\\?\\usb#vid_0971': Successful" << "Open instrument '\\\\?\\usb#vid_0971'";
        QTest::newRow("reading in brackets") << "Move home (from '182.5' mm): Successful" << "Move home";
        QTest::newRow("blank first") << "\n  Button: Fail" << "Button";
    }
    void stepNames()
    {
        QFETCH(QString, developer);
        QFETCH(QString, name);
        QCOMPARE(RunRecorder::StepName(developer), name);
    }

    void recordOfAnAbortedAndOfAnUnstartableRun()
    {
        AddTest("Button", {[](ScriptedTest& t) {
            t.AppendLog("Button");
            t.MarkAborted();
            return false;
        }});
        RunHarness aborted;
        QVERIFY(aborted.Run());
        // An aborted run's closing line uses the record's outcome. The step's result is recorded
        // as "Aborted".
        QVERIFY(aborted.developer.endsWith("*** " + aborted.record.outcome + " ***\n"));
        QCOMPARE(aborted.record.tests.at(0).attempts.at(0).steps.at(0).result, QString("Aborted"));

        RunHarness none;
        // Starting a service suite under an unknown name runs no tests. The record still gets an
        // outcome of FAIL and a uid.
        QVERIFY(none.Run([](TestThread& thread, const QString&) { thread.StartServiceSuite("NoSuchProcedure", QString()); }));
        QCOMPARE(none.record.outcome, QString("FAIL"));
        QVERIFY(none.record.tests.empty());
        QVERIFY(!none.record.uid.isEmpty());
    }

    void repeatNoEndsTheSuiteAndLaterTestsDoNotRun()
    {
        auto failing = AddTest("Button", {Failing()}, true);
        AddTest("Never", {Passing()});
        // Answering no ends the whole suite. "Never" does not run, nothing is repeated, and the
        // failed test is still cleaned up.
        Prompter().Answer({Kalvex::AnswerNo});
        RunHarness run;
        QVERIFY(run.Run());
        QCOMPARE(run.status, Kalvex::Failed);
        QVERIFY(!run.user.contains("Never"));
        QVERIFY(!run.user.contains("Repeating"));
        QVERIFY(failing->cleanups >= 1);
    }

    void exceptionsBecomeFailTextsAndClosingMessages()
    {
        AddTest("Throws", {[](ScriptedTest& t) -> bool {
            t.AppendLog("Reading");
            throw std::runtime_error("bad lexical cast");
        }});
        RunHarness run;
        QVERIFY(run.Run());
        // A standard exception thrown in a step becomes "Fail" with its message in brackets in the
        // developer text. The user text shows only "Fail".
        QVERIFY(run.developer.contains("  Reading: Fail (bad lexical cast)\n"));
        QVERIFY(run.user.contains("  Reading: Fail\n"));
        QVERIFY(!run.user.contains("bad lexical cast"));
        QVERIFY(run.developer.endsWith("\n*** FAIL ***\n"));

        init();
        AddTest("Throws", {[](ScriptedTest&) -> bool { throw 42; }});
        RunHarness unknown;
        QVERIFY(unknown.Run());
        // Anything else thrown produces the fixed bracket text "Unknown excpt", spelled as the
        // code writes it.
        QVERIFY(unknown.developer.contains(": Fail (Unknown excpt)"));

        init();
        // An exception while building a test's steps or the suite's tests fails the run. The user
        // still sees "*** FAIL ***", while the developer text names the exception's message in the
        // closing line.
        AddTest("Broken", {Passing()})->buildStepsThrows = true;
        RunHarness outside;
        QVERIFY(outside.Run());
        QCOMPARE(outside.status, Kalvex::Failed);
        QVERIFY(outside.user.endsWith("\n*** FAIL ***\n"));
        QVERIFY(outside.developer.endsWith("\n*** FAILED with 'steps could not be built' ***\n"));

        init();
        suite->buildTestsThrows = true;
        RunHarness building;
        QVERIFY(building.Run());
        QVERIFY(building.developer.endsWith("FAILED with 'tests could not be built' ***\n"));
    }

    void invalidTestAccessFailsWithItsMessage()
    {
        ScriptedSuite bare(nullptr);
        // Asking an empty suite for any test index throws CheckerException with the message
        // "invalid test access".
        QVERIFY_THROWS_EXCEPTION(CheckerException, bare.GetTest(0));
        try {
            bare.GetTest(3);
        } catch (const CheckerException& e) {
            QCOMPARE(QString(e.what()), QString("invalid test access"));
        }
    }

    void abortDuringAPassingTestClosesWithAbort()
    {
        QSemaphore inStep;
        QSemaphore release;
        // The first step signals through inStep that it is running. It then holds on release until
        // the abort has been requested, so the abort arrives mid-step.
        AddTest("Slow", {[&](ScriptedTest& t) {
                             inStep.release();
                             release.acquire();
                             t.AppendResult(true);
                             return true;
                         },
                         Passing("Skipped after abort")});
        AddTest("Later", {Passing()});
        RunHarness run;
        QSignalSpy done(&run.controller, &RunController::finished);
        run.controller.SetupTestThread(&TestThread::StartTestTavio, QString());
        // Each wait is bounded to ten seconds, so a run that hangs fails the test instead of
        // blocking it.
        QVERIFY(inStep.tryAcquire(1, 10000));
        run.controller.RequestAbort();
        release.release();
        QVERIFY(done.wait(10000));
        QCOMPARE(run.status, Kalvex::Aborted);
        QVERIFY(run.user.endsWith("\n*** ABORT ***\n"));
        // The step in progress still finishes, but the following step and the later test are
        // skipped. The run closes with "*** ABORT ***".
        QVERIFY(!run.user.contains("Skipped after abort"));
        QVERIFY(!run.user.contains("Later"));
    }

    void startsCheckThePathAndIgnoreASecondRequest()
    {
        AddTest("One", {Passing()});
        RunHarness run;
        // A path the suite recognises runs normally. An unknown path ends with "No Tavio
        // instrument found", and a default RunStart with "No test for this device", leaving the
        // controller idle.
        QVERIFY(run.Run(&TestThread::StartTestTavio, "virtual-tavio-1"));
        QCOMPARE(run.finishedTitle, QString("Scripted Tests"));

        RunHarness elsewhere;
        QVERIFY(elsewhere.Run(&TestThread::StartTestTavio, "unplugged-path"));
        QCOMPARE(elsewhere.finishedTitle, QString("No Tavio instrument found"));
        QCOMPARE(elsewhere.status, Kalvex::Failed);

        RunHarness unknown;
        QVERIFY(unknown.Run(Kalvex::RunStart()));
        QCOMPARE(unknown.status, Kalvex::Failed);
        QCOMPARE(unknown.finishedTitle, QString("No test for this device"));
        QVERIFY(!unknown.controller.IsRunning());

        QSemaphore release;
        // The queue is cleared so that the held run contains only "Held".
        suite->toAdd.clear();
        AddTest("Held", {[&](ScriptedTest&) { return release.tryAcquire(1, 10000); }});
        RunHarness busy;
        QSignalSpy started(&busy.controller, &RunController::runStarting);
        QSignalSpy done(&busy.controller, &RunController::finished);
        busy.controller.SetupTestThread(&TestThread::StartTestTavio, QString());
        // The second request arrives while the first run is busy and is ignored. Only one
        // runStarting and one finished are emitted, and the first run passes.
        busy.controller.SetupTestThread(&TestThread::StartTestGantro, QString());
        QCOMPARE(started.size(), 1);
        release.release();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(busy.status, Kalvex::Passed);
    }

    void missingDeviceListsConnectedFamiliesAndFails()
    {
        // A Tavio family without instruments or a library version; the
        // others registered out of their order, which the ranks restore.
        Kalvex::FamilyModule tavio;
        // The Tavio family has no device paths and no library version, so its SDK line is empty
        // and no instrument is found. The ranks 10, 20 and 50 order the SDK lines Tavio, Gantro,
        // Lumeno2, whatever the registration order.
        tavio.name = "Tavio";
        tavio.rank = 10;
        Kalvex::InstrumentFamilies::Register(tavio);
        Kalvex::FamilyModule lumeno;
        lumeno.connectedDevicePaths = [] { return QStringList{"l1"}; };
        lumeno.name = "Lumeno2";
        lumeno.rank = 50;
        lumeno.pathsLabel = "Lumeno2:  ";
        Kalvex::InstrumentFamilies::Register(lumeno);
        Kalvex::FamilyModule gantro;
        gantro.connectedDevicePaths = [] { return QStringList{"g1", "g2"}; };
        gantro.libraryVersion = [] { return QString("7.2.0"); };
        gantro.name = "Gantro";
        gantro.rank = 20;
        gantro.pathsLabel = "Gantro:  ";
        Kalvex::InstrumentFamilies::Register(gantro);
        Prompter().Answer({Kalvex::AnswerOk});

        RunHarness run;
        QVERIFY(run.Run());
        // The two extra families are unregistered straight after the run, before any check can
        // return early. Tavio is removed in cleanup.
        Kalvex::InstrumentFamilies::Unregister("Gantro");
        Kalvex::InstrumentFamilies::Unregister("Lumeno2");

        QCOMPARE(run.status, Kalvex::Failed);
        QCOMPARE(run.finishedTitle, QString("No Tavio instrument found"));
        QCOMPARE(run.title, QString());
        QVERIFY(run.user.startsWith("No Tavio instrument found\n\nGeneral Information\n"));
        QVERIFY(run.developer.contains("  SDK version Tavio: \n  SDK version Gantro: 7.2.0\n  SDK version Lumeno2: "));
        // A second path is aligned under the first one. The two-space indent plus the 9-character
        // label "Gantro:  " gives 11 spaces before "g2".
        QVERIFY(run.developer.contains("\nNo Instrument\n  Gantro:  g1\n           g2\n  Lumeno2:  l1\n"));
        QCOMPARE(Prompter().Asked(), QStringList{"No Tavio connected|Please make sure your Tavio is properly "
                                               "connected to the computer."});
        // The user text ends with the reconnect tip after a blank "Tip:" heading. The prompter
        // shows one message and is answered Ok.
        QVERIFY(run.user.contains("\n\nTip:\n" + SingleTest::ReconnectTip() + "\n"));
        QVERIFY(run.user.endsWith("\n*** FAIL ***\n"));
    }

    void serviceStartWithoutItsSuiteFailsClearly()
    {
        RunHarness run;
        // A registered service start whose family and suite are not registered here fails. The
        // developer text's closing line names "No test for this device".
        QVERIFY(run.Run(&TestThread::StartGantroWhiteTransfer, "any"));
        QCOMPARE(run.status, Kalvex::Failed);
        QVERIFY(run.developer.endsWith("FAILED with 'No test for this device' ***\n"));
    }
};

QTEST_GUILESS_MAIN(RunnerTest)
#include "tst_runner.moc"
