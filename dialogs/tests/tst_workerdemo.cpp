// A demonstration of the guided dialogs as the instrument tests use them: a
// suite runs on the real test thread, shows each dialog through its helper
// and waits for the person, who answers with Continue, Abort, Escape or
// Return. The worker never touches a widget: a widget built off the GUI
// thread or a cross-thread warning from Qt fails the test.

#include "DialogAnswer.h"
#include "EmissionDialog.h"
#include "EmissionDialogUIHelper.h"
#include "EmissionTest.h"
#include "GuiThreadGuard.h"
#include "OmBitmapButton.h"
#include "ProgressDialog.h"
#include "ProgressDialogUIHelper.h"
#include "ScreenColors.h"
#include "TestThread.h"
#include "UloDialog.h"
#include "UloDialogUIHelper.h"
#include "WorkerThread.h"

#include "Clock.h"
#include "InstrumentFamilies.h"
#include "RunController.h"
#include "SingleTest.h"
#include "TestSuite.h"

#include <QChildEvent>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QWaitCondition>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Passed to Kalvex::Clock::SetSpeed in initTestCase. It also scales the person's wait: 20000 × 100
// gives 2000000 for WaitUntil.
constexpr double DemoClockSpeed = 100;

// Where a test waits for the person: on its wait point, with the dialog's
// answer latched, as every instrument test waits. The wait is bounded here
// (20 s of real time) so that a lost answer fails the run instead of hanging
// the suite.
struct PersonWait
{
    // Set by the worker while it waits for the person, and polled by the GUI side in AwaitWorker.
    std::atomic<bool> waiting{false};

    // Waits until Continue has been given or the test has been aborted, and returns WaitUntil's
    // result. waiting is cleared again on either outcome.
    bool Wait(Kalvex::WaitPoint& waits, DialogAnswer& answer, const std::atomic<bool>& aborted)
    {
        waiting = true;
        const bool answered = waits.WaitUntil([&] { return answer.ContinueGiven() || aborted; },
                                              qint64(20000 * DemoClockSpeed));
        waiting = false;
        return answered;
    }

    // GUI side: returns once the worker has asked and waits.
    bool AwaitWorker()
    {
        // qWaitFor processes events while polling and returns false after 20000 ms without the
        // worker waiting.
        return QTest::qWaitFor([this] { return waiting.load(); }, 20000);
    }
};

// Null when the object is not a widget.
QWidget* AsWidget(QObject* object)
{
    return qobject_cast<QWidget*>(object);
}

// The common ending of a step that waited for the person.
bool Answered(SingleTest& test, bool answered)
{
    return answered && !test.IsAborted();
}

// Shared base of the demo tests: no repeat, a wait point for the person, and an answer bound to
// the test's waits.
class DemoTest : public SingleTest
{
public:
    using SingleTest::SingleTest;
    bool CanRepeat() override { return false; }
    PersonWait person;

protected:
    // Built from the base class's waits, which is initialised before this member.
    DialogAnswer answer{waits};

public:

protected:
    // The log of a step that waited: passed, aborted or unanswered.
    bool Conclude(bool answered)
    {
        // Logs why the step ended, records the result and returns it. An abort or a missing answer
        // gives false.
        if (!answered)
            AppendLog(QString(), " (no answer)");
        else if (IsAborted())
            AppendLog(" (Aborted)");
        AppendResult(Answered(*this, answered));
        return Answered(*this, answered);
    }
    // The thread that owns the main window, which is where helpers must live.
    QThread* GuiThread() { return ParentWidget()->thread(); }
};

// A demo test that owns one dialog helper from its first step to its
// cleanup, as the instrument tests do.
template <class Helper>
class DemoTestWith : public DemoTest
{
public:
    using DemoTest::DemoTest;
    // Deletes a helper that Cleanup did not get to.
    ~DemoTestWith() override { delete helper; }
    // Nulls the pointer after deleting, so the destructor does not delete the same helper twice.
    void Cleanup() override
    {
        delete helper;
        helper = nullptr;
    }

protected:
    // The helper is built on the worker and then moved to the main window's thread, so slots
    // invoked through a queued or blocking connection run there.
    // helperThatWasNotMovedBuildsNothing shows what happens otherwise.
    Helper* NewHelper()
    {
        helper = new Helper;
        helper->moveToThread(GuiThread());
        return helper;
    }

    Helper* helper = nullptr;
};

// Shows the step dialog and waits for Continue or Abort.
class DemoStepTest : public DemoTestWith<UloDialogUIHelper>
{
public:
    explicit DemoStepTest(TestSuite* suite) : DemoTestWith("Step demo", "Step demo", suite) {}

    void BuildSteps() override { AddStep(&DemoStepTest::PlaceOnTile); }

private:
    // The blocking invocations return only after the GUI thread has run the slot.
    // StartProgressTimer is queued without waiting. The maximum read back must be the 30 passed to
    // CreateDlg, or the step throws.
    bool PlaceOnTile()
    {
        AppendLog("Place the instrument on its tile");
        QMetaObject::invokeMethod(NewHelper(), "CreateDlg", Qt::BlockingQueuedConnection,
                                  Q_ARG(QWidget*, AsWidget(ParentWidget())), Q_ARG(QString, Name()),
                                  Q_ARG(QString, "UloTimerE.png"), Q_ARG(int, 30));
        QMetaObject::invokeMethod(helper, "SetHelpText", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, "Place the instrument on its white tile, then click Continue."));
        QMetaObject::invokeMethod(helper, "StartProgressTimer", Qt::QueuedConnection);
        int seconds = 0;
        QMetaObject::invokeMethod(helper, "GetProgressMaxValue", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(int, seconds));
        if (seconds != 30)
            throw std::runtime_error("progress duration lost");

        // Cleared first, so an answer left from earlier cannot end the wait. The callback is
        // removed after the wait, so later dialog events are not recorded.
        answer.Clear();
        helper->SetEventCallback(&DialogAnswer::Record, &answer);
        // Continue is enabled only after the callback is in place, so a click on it reaches
        // answer.
        QMetaObject::invokeMethod(helper, "SetEnableContinueButton", Qt::BlockingQueuedConnection,
                                  Q_ARG(bool, true));
        const bool answered = person.Wait(waits, answer, aborted);
        helper->SetEventCallback(nullptr, nullptr);
        return Conclude(answered);
    }
};

// Shows the progress dialog while the instrument works on its own.
class DemoProgressTest : public DemoTestWith<ProgressDialogUIHelper>
{
public:
    explicit DemoProgressTest(TestSuite* suite) : DemoTestWith("Progress demo", "Progress demo", suite) {}

    void BuildSteps() override { AddStep(&DemoProgressTest::RestoreLamp); }

private:
    // Asks nothing of the person: it shows the dialog, sleeps 30000 on the Kalvex clock, closes it
    // and always passes.
    bool RestoreLamp()
    {
        AppendLog("Lamp restoration");
        QMetaObject::invokeMethod(NewHelper(), "CreateDlg", Qt::BlockingQueuedConnection,
                                  Q_ARG(QWidget*, AsWidget(ParentWidget())), Q_ARG(QString, Name()),
                                  Q_ARG(QString, "The instrument restores its lamp conditions."), Q_ARG(int, 30));
        helper->StartProgressTimer();
        Kalvex::Clock::Sleep(30000);
        helper->Close();
        AppendResult(true);
        return true;
    }
};

// Shows the emission dialog, waits for Continue or Return, measures the six
// colours with an ideal instrument and judges them.
class DemoEmissionTest : public DemoTestWith<EmissionDialogUIHelper>
{
public:
    explicit DemoEmissionTest(TestSuite* suite) : DemoTestWith("Emission demo", "Emission demo", suite) {}

    // One Prepare step, then one Measure step per colour with the index captured by value, then a
    // final Evaluate step.
    void BuildSteps() override
    {
        AddStep(&DemoEmissionTest::Prepare);
        for (int i = 0; i < EmissionTest::ColorCount; ++i)
            AddStep([this, i] { return Measure(i); });
        AddStep([this] { return emission.Evaluate(); });
    }
    // Deletes the helper through the base class and then drops the measurements, so a later run
    // starts with none.
    void Cleanup() override
    {
        DemoTestWith::Cleanup();
        emission.ClearMeasurements();
    }

private:
    // The continue answer is attached before CreateDlg, so the dialog reports into answer from the
    // moment it exists. Continue is hidden once the person has answered.
    bool Prepare()
    {
        AppendLog("Prepare the instrument for emission measurement");
        answer.Clear();
        NewHelper()->SetContinueAnswer(&answer);
        QMetaObject::invokeMethod(helper, "CreateDlg", Qt::BlockingQueuedConnection,
                                  Q_ARG(QWidget*, AsWidget(ParentWidget())),
                                  Q_ARG(EmissionDialog::DeviceType, EmissionDialog::TavioE), Q_ARG(QString, Name()));
        if (!Conclude(person.Wait(waits, answer, aborted)))
            return false;
        QMetaObject::invokeMethod(helper, "SetVisibleContinueButton", Qt::BlockingQueuedConnection,
                                  Q_ARG(bool, false));
        return true;
    }

    // AdjustColor blocks until the dialog shows the colour. After a 100-tick sleep, ScreenXYZ
    // gives the ideal reading, which is stored and logged with three decimals, for example
    // "X=0.412".
    bool Measure(int index)
    {
        QString user;
        QString developer;
        const QColor color = EmissionTest::ColorFor(index, user, developer);
        AppendLog(user, developer);
        QMetaObject::invokeMethod(helper, "AdjustColor", Qt::BlockingQueuedConnection, Q_ARG(QColor, color));
        Kalvex::Clock::Sleep(100);
        const std::vector<float> xyz = ScreenXYZ(color);
        emission.AddMeasurement(xyz);
        AppendResult(true);
        AppendLog(QString(), QString(" (X=%1 Y=%2 Z=%3)")
                                 .arg(xyz[0], 0, 'f', 3)
                                 .arg(xyz[1], 0, 'f', 3)
                                 .arg(xyz[2], 0, 'f', 3));
        return true;
    }

    EmissionTest emission{this};
};

// Runs the step, progress and emission tests in that order. CloseDevice does nothing because no
// instrument is opened.
class DemoSuite : public TestSuite
{
public:
    explicit DemoSuite(QObject* mainWindow) : TestSuite("Demo Tests", "Demo Tests", "Tavio", mainWindow) {}

    void BuildTests() override
    {
        AddTest(step);
        AddTest(progress);
        AddTest(emission);
    }
    void CloseDevice() override {}

    // Public, so the test can reach each test's PersonWait.
    std::shared_ptr<DemoStepTest> step = std::make_shared<DemoStepTest>(this);
    std::shared_ptr<DemoProgressTest> progress = std::make_shared<DemoProgressTest>(this);
    std::shared_ptr<DemoEmissionTest> emission = std::make_shared<DemoEmissionTest>(this);
};

// Stands in for the main window: a stop request from a dialog stops the run,
// and it notes which dialogs were shown on it.
class DemoMainWindow : public QWidget
{
public:
    explicit DemoMainWindow(RunController& runs) : runs(runs) {}
    QStringList shown;

protected:
    // An event of type QEvent::User + 5 is taken as a stop request. It aborts the run and is
    // consumed.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User + 5) {
            runs.RequestAbort();
            return true;
        }
        return QWidget::event(e);
    }
    // Each ChildPolished event for a QDialog child appends its class name, so shown lists the
    // dialogs in the order they were polished.
    void childEvent(QChildEvent* e) override
    {
        if (e->type() == QEvent::ChildPolished && qobject_cast<QDialog*>(e->child()))
            shown << e->child()->metaObject()->className();
        QWidget::childEvent(e);
    }

private:
    RunController& runs;
};

// The first visible Dialog among all descendants of the window, or nullptr.
template <class Dialog>
Dialog* Visible(QWidget* mainWindow)
{
    for (Dialog* dialog : mainWindow->findChildren<Dialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class WorkerDemoTest : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for every test in the case, so any widget misuse by a worker is collected for
    // GuiThreadGuard::Take.
    void initTestCase()
    {
        Kalvex::Clock::SetSpeed(DemoClockSpeed);
        GuiThreadGuard::Install();
    }

    // Also removes the "Tavio" family that personAnswers registers.
    void cleanupTestCase()
    {
        GuiThreadGuard::Uninstall();
        Kalvex::InstrumentFamilies::Unregister("Tavio");
    }

    // Builds a widget on a worker and gives an object a parent owned by another thread. Exactly
    // one message must be gathered for each.
    void guardCatchesWidgetsBuiltOnAWorker()
    {
        // The guard itself: without it the demo would prove nothing.
        QWidget mainWindow;
        WorkerThread worker([&] {
            QWidget offThread;
            QObject child(&mainWindow); // Qt refuses the parent and says so
        });
        worker.start();
        QVERIFY(worker.Join(10000));
        const QStringList seen = GuiThreadGuard::Take();
        QVERIFY2(seen.filter("(QWidget) got event 15").size() == 1, qPrintable(seen.join('\n')));
        QVERIFY2(seen.filter("different thread").size() == 1, qPrintable(seen.join('\n')));
    }

    // A helper left on the worker must build no dialog and cause exactly one "off the GUI thread"
    // message.
    void helperThatWasNotMovedBuildsNothing()
    {
        QWidget mainWindow;
        WorkerThread worker([&] {
            UloDialogUIHelper helper;
            helper.CreateDlg(&mainWindow, "Step", "None.png", 30);
            helper.SetHelpText("ignored");
        });
        worker.start();
        QVERIFY(worker.Join(10000));
        QVERIFY(mainWindow.findChildren<QDialog*>().isEmpty());
        const QStringList seen = GuiThreadGuard::Take();
        QVERIFY2(seen.size() == 1 && seen.first().contains("off the GUI thread"), qPrintable(seen.join('\n')));
    }

    // stepAnswer is how the step dialog is answered. An empty emissionAnswer means the run ends
    // before the emission dialog. logged is text the developer log must contain.
    void personAnswers_data()
    {
        QTest::addColumn<QString>("stepAnswer");
        QTest::addColumn<QString>("emissionAnswer");
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QString>("logged");
        QTest::newRow("Continue, then Return")
            << "continue" << "return" << Kalvex::Passed << "Emission: Successful";
        QTest::newRow("Continue, then the emission Continue button")
            << "continue" << "continue" << Kalvex::Passed << "Blue measurement: Successful";
        QTest::newRow("Abort in the step dialog") << "abort" << "" << Kalvex::Aborted << "tile (Aborted): Fail";
        QTest::newRow("Escape in the step dialog") << "escape" << "" << Kalvex::Aborted << "tile (Aborted): Fail";
        QTest::newRow("step window closed") << "close" << "" << Kalvex::Aborted << "tile (Aborted): Fail";
        QTest::newRow("Escape in the emission dialog")
            << "continue" << "escape" << Kalvex::Aborted << "measurement (Aborted): Fail";
    }

    // Registers a Tavio family whose only device path is "demo-tavio" and whose suite is the one
    // built here. It then answers the dialogs as the row says and checks the exit status, the log
    // and which dialogs appeared.
    void personAnswers()
    {
        QFETCH(QString, stepAnswer);
        QFETCH(QString, emissionAnswer);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QString, logged);

        // No parent; the demo window stands in for the main window.
        RunController runs(nullptr);
        DemoMainWindow mainWindow(runs);
        mainWindow.show();
        auto suite = std::make_shared<DemoSuite>(&mainWindow);
        Kalvex::FamilyModule module;
        module.connectedDevicePaths = [] { return QStringList{"demo-tavio"}; };
        module.createSuite = [suite](QObject*, const QString&) { return suite; };
        module.name = "Tavio";
        Kalvex::InstrumentFamilies::Register(module);
        QString developer;
        connect(&runs, &RunController::log, this, [&](const QString&, const QString& d) { developer += d; });
        QSignalSpy finished(&runs, &RunController::finished);
        runs.SetupTestThread(&TestThread::StartTestTavio, "demo-tavio");

        // The step dialog: Continue, Abort, Escape or the window's close.
        QVERIFY(suite->step->person.AwaitWorker());
        UloDialog* step = Visible<UloDialog>(&mainWindow);
        QVERIFY(step);
        auto* continueButton = step->findChild<QPushButton*>("continueButton");
        QVERIFY(continueButton->isVisible() && continueButton->isEnabled());
        if (stepAnswer == "continue")
            continueButton->click();
        else if (stepAnswer == "abort")
            step->findChild<QPushButton*>("abortButton")->click();
        else if (stepAnswer == "escape")
            QTest::keyClick(step, Qt::Key_Escape);
        else
            step->close();

        if (!emissionAnswer.isEmpty()) {
            QVERIFY(suite->emission->person.AwaitWorker());
            EmissionDialog* emission = Visible<EmissionDialog>(&mainWindow);
            QVERIFY(emission);
            if (emissionAnswer == "return")
                QTest::keyClick(emission, Qt::Key_Return);
            else if (emissionAnswer == "continue")
                QTest::mouseClick(emission->findChild<OmBitmapButton*>("buttonContinue"), Qt::LeftButton);
            else
                QTest::keyClick(emission, Qt::Key_Escape);
        }

        // The run must end within 20 s; the developer log is printed otherwise.
        QVERIFY2(finished.wait(20000), qPrintable(developer));
        QCOMPARE(finished.first().at(0).value<Kalvex::TestExitStatus>(), status);
        QVERIFY2(developer.contains(logged), qPrintable(developer));
        QVERIFY2(!developer.contains("no answer"), qPrintable(developer));
        // A pass shows all three dialogs in order, and an abort in the step dialog shows only the
        // first. An abort in the emission dialog is not checked here.
        if (status == Kalvex::Passed)
            QCOMPARE(mainWindow.shown, (QStringList{"UloDialog", "ProgressDialog", "EmissionDialog"}));
        else if (emissionAnswer.isEmpty())
            QCOMPARE(mainWindow.shown, QStringList{"UloDialog"});

        // Every dialog went with its test; the worker touched no widget.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow.findChildren<QDialog*>().isEmpty(), 10000);
        const QStringList misuse = GuiThreadGuard::Take();
        QVERIFY2(misuse.isEmpty(), qPrintable(misuse.join('\n')));
    }
};

GUARDED_TEST_MAIN(WorkerDemoTest)
#include "tst_workerdemo.moc"
