// Prints the engine's overhead per step: a suite of 1,000 empty steps run
// through the real test thread, until every queued log text has reached the
// GUI thread. Target: under 0.2 ms per step.

#include "InstrumentFamilies.h"
#include "RunController.h"
#include "SingleTest.h"
#include "TestSuite.h"
#include "TestThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Number of steps in the single test, and also the divisor that turns a run's elapsed time into
// milliseconds per step.
constexpr int kSteps = 1000;

// Each step logs one line and one passing result and does nothing else, so a run measures only the
// engine's own handling of steps.
class EmptySteps : public SingleTest
{
public:
    explicit EmptySteps(TestSuite* suite) : SingleTest("Steps", "Steps", suite) {}
    bool CanRepeat() override { return false; }
    void BuildSteps() override
    {
        for (int i = 0; i < kSteps; ++i)
            AddStep([this] {
                AppendLog("Step");
                AppendResult(true);
                return true;
            });
    }
};

class SyntheticSuite : public TestSuite
{
public:
    SyntheticSuite() : TestSuite("Synthetic", "Synthetic", "Bench", nullptr) {}
    void BuildTests() override { AddTest(std::make_shared<EmptySteps>(this)); }
    void CloseDevice() override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Kalvex::FamilyModule module;
    // Registering this module under the Tavio name lets StartTestTavio find it. Listing one path
    // gives it a connected instrument, so the missing-device suite is not chosen.
    module.connectedDevicePaths = [] { return QStringList{"synthetic"}; };
    module.createSuite = [](QObject*, const QString&) { return std::make_shared<SyntheticSuite>(); };
    module.name = "Tavio";
    Kalvex::InstrumentFamilies::Register(module);

    RunController runs(&app);
    int logs = 0;
    // Counts the log texts that arrive here. The count is reset at each start, so every run prints
    // how many reached the GUI thread.
    QObject::connect(&runs, &RunController::log, &app, [&logs] { ++logs; });

    constexpr int kRuns = 5;
    // Starts above any real result, so the first run always sets the best.
    double best = 1e9;
    int round = 0;
    QElapsedTimer timer;
    auto start = [&] {
        logs = 0;
        timer.start();
        // With an empty path the start uses the first connected path, here "synthetic".
        runs.SetupTestThread(&TestThread::StartTestTavio, QString());
    };
    QObject::connect(&runs, &RunController::finished, &app, [&] {
        // Converts nanoseconds to milliseconds and spreads them over kSteps. For example,
        // 150,000,000 ns is 150 ms, and 150 / 1000 gives 0.15 ms per step.
        const double perStep = double(timer.nsecsElapsed()) / 1e6 / kSteps;
        best = std::min(best, perStep);
        std::printf("run %d: %d log texts, %.4f ms per step\n", round + 1, logs, perStep);
        // The next run is queued instead of started inside this slot, so the handler for the
        // finished run returns first.
        if (++round < kRuns)
            QTimer::singleShot(0, &app, start);
        else
            app.quit();
    });
    QTimer::singleShot(0, &app, start);
    app.exec();
    std::printf("engine overhead per step (best of %d): %.4f ms (target under 0.2 ms)\n", kRuns, best);
    return 0;
}
