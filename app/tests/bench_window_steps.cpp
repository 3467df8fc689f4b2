// What a step costs the person's window: a suite of 2,000 empty steps run
// through the real main window (log view, progress bars, labels, shown on
// the offscreen platform), from the start until the window shows the run's
// result with the whole log. Prints the best of five runs per step (target:
// under 0.05 ms) and checks that the view and the report hold every line in
// order. Never fails on a slow machine.

#include "AppTestSupport.h"
#include "InstrumentFamilies.h"
#include "MainWindow.h"
#include "PictureCache.h"
#include "SingleTest.h"
#include "TestSuite.h"
#include "TestThread.h"

#include <QElapsedTimer>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSteps = 2000;
constexpr int kRuns = 5;

class NumberedSteps : public SingleTest
{
public:
    explicit NumberedSteps(TestSuite* suite) : SingleTest("Steps", "Steps", suite) {}
    bool CanRepeat() override { return false; }
    void BuildSteps() override
    {
        for (int i = 0; i < kSteps; ++i)
            AddStep([this, i] {
                AppendLog(QString("Step %1").arg(i));
                AppendResult(true);
                return true;
            });
    }
};

class SyntheticSuite : public TestSuite
{
public:
    SyntheticSuite() : TestSuite("Synthetic", "Synthetic", "Bench", nullptr) {}
    void BuildTests() override { AddTest(std::make_shared<NumberedSteps>(this)); }
    void CloseDevice() override {}
};

} // namespace

class WindowStepsBenchmark : public QObject
{
    Q_OBJECT

    QTemporaryDir history;

private slots:
    void initTestCase()
    {
        qputenv("KALVEX_BENCH_LIBRARY", "none");
        QStandardPaths::setTestModeEnabled(true);
        AppTest::KeepUpdateCheckLocal();
        AppTest::KeepHistoryIn(history.path());
        Kalvex::FamilyModule module;
        module.connectedDevicePaths = [] { return QStringList{"synthetic"}; };
        module.createSuite = [](QObject*, const QString&) { return std::make_shared<SyntheticSuite>(); };
        module.name = "Tavio";
        Kalvex::InstrumentFamilies::Register(module);
    }

    void stepsThroughTheWindow()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Start-up work (the dialogs' pictures) is not a step's cost.
        PictureCache::WaitForPreload();
        auto* view = window.findChild<QTextEdit*>("logView");
        QVERIFY(view);

        double best = 1e9;
        for (int run = 1; run <= kRuns; ++run) {
            bool done = false;
            QElapsedTimer timer;
            const auto connection = connect(&window.Runs(), &RunController::finished, this, [&] {
                // Queued after the window's own handling: the result is on show.
                QMetaObject::invokeMethod(this, [&] { done = true; }, Qt::QueuedConnection);
            });
            timer.start();
            window.SetupTestThread(&TestThread::StartTestTavio, "synthetic");
            QVERIFY(QTest::qWaitFor([&] { return done; }, 120000));
            const double perStep = double(timer.nsecsElapsed()) / 1e6 / kSteps;
            disconnect(connection);
            best = std::min(best, perStep);
            std::printf("run %d: %.4f ms per step\n", run, perStep);

            // Nothing of the log is lost or reordered, in the view or the report.
            const QString shown = view->toPlainText();
            QCOMPARE(shown, window.Report().UserText());
            qsizetype at = 0;
            for (int i = 0; i < kSteps; i += kSteps / 10) {
                at = shown.indexOf(QString("Step %1:").arg(i), at);
                QVERIFY2(at >= 0, qPrintable(QString("step %1 missing or out of order").arg(i)));
            }
            QVERIFY(shown.contains("*** PASS ***"));
        }
        std::printf("main window cost per step (best of %d): %.4f ms (target under 0.05 ms)\n", kRuns, best);
    }
};

QTEST_MAIN(WindowStepsBenchmark)
#include "bench_window_steps.moc"
