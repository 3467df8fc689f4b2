#pragma once

// Test doubles for driving real runs: a suite and tests built from lambdas,
// a prompter that answers from a script, and a harness that runs a suite
// through RunController on a worker thread and collects everything it says.

#include "InstrumentFamilies.h"
#include "RunController.h"
#include "SingleTest.h"
#include "TestSuite.h"
#include "TestThread.h"
#include "UserPrompter.h"

#include <QMutex>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ScriptedTest : public SingleTest
{
public:
    using Body = std::function<bool(ScriptedTest&)>;

    ScriptedTest(TestSuite* suite, const QString& name, std::vector<Body> bodies, bool canRepeat = false)
        : SingleTest(name, name, suite), bodies(std::move(bodies)), canRepeat(canRepeat) {}

    bool CanRepeat() override { return canRepeat; }
    void BuildSteps() override
    {
        if (buildStepsThrows)
            throw std::runtime_error("steps could not be built");
        for (size_t i = 0; i < bodies.size(); ++i)
            AddStep([this, i] { return bodies[i](*this); });
    }
    void Cleanup() override { ++cleanups; }

    // Give step bodies access to the protected logging helpers.
    using SingleTest::AppendLog;
    using SingleTest::AppendResult;
    using SingleTest::ShowOk;
    using SingleTest::Judge;
    void SetTip(const QString& text) { tip = text; }
    void MarkAborted() { aborted = true; }

    std::vector<Body> bodies;
    bool canRepeat;
    bool buildStepsThrows = false;
    int cleanups = 0;
};

class ScriptedSuite : public TestSuite
{
public:
    explicit ScriptedSuite(QObject* parentWidget, const QString& deviceName = "Tavio")
        : TestSuite("Scripted Tests", "Scripted Tests", deviceName, parentWidget) {}

    void BuildTests() override
    {
        if (buildTestsThrows)
            throw std::runtime_error("tests could not be built");
        for (auto& test : toAdd)
            AddTest(test);
    }
    void CloseDevice() override
    {
        ++closed;
        throw std::runtime_error("closing fails, and must not matter");
    }

    std::vector<std::shared_ptr<SingleTest>> toAdd;
    bool buildTestsThrows = false;
    int closed = 0;
};

// Answers message boxes from a queue (NoAnswer when it runs dry) and records
// what was asked.
class ScriptedPrompter : public Kalvex::UserPrompter
{
public:
    int ShowOk(QObject*, const QString& title, const QString& text) override { return Next(title, text); }
    int ShowQuestion(QObject*, const QString& title, const QString& text, const QString&, const QString&) override
    {
        return Next(title, text);
    }
    int ShowYesNo(QObject*, const QString& title, const QString& text) override { return Next(title, text); }

    void Answer(std::initializer_list<int> values) { answers.insert(answers.end(), values); }
    QStringList Asked() const
    {
        QMutexLocker lock(&mutex);
        return asked;
    }

private:
    int Next(const QString& title, const QString& text)
    {
        QMutexLocker lock(&mutex);
        asked << title + "|" + text;
        if (answers.empty())
            return Kalvex::NoAnswer;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    mutable QMutex mutex; //!< Protects answers and asked.
    std::deque<int> answers;
    QStringList asked;
};

// Registers a Tavio family whose suite is the one given, runs it through the
// real RunController and waits (bounded) for the run to close.
struct RunHarness
{
    QObject mainWindow;
    RunController controller{&mainWindow};
    QString user;
    QString developer;
    QString title;
    Kalvex::TestExitStatus status = Kalvex::Failed;
    QString finishedTitle;
    Kalvex::History::RunRecord record;

    RunHarness()
    {
        QObject::connect(&controller, &RunController::recorded, &mainWindow,
                         [this](Kalvex::History::RunRecord r) { record = r; });
        QObject::connect(&controller, &RunController::log, &mainWindow, [this](QString u, QString d) {
            user += u;
            developer += d;
        });
        // As the main window does: the suite name opens the log.
        QObject::connect(&controller, &RunController::suiteName, &mainWindow, [this](QString u, QString d) {
            user += u + "\n";
            developer += d + "\n";
        });
        QObject::connect(&controller, &RunController::logTitle, &mainWindow, [this](QString t) { title = t; });
        QObject::connect(&controller, &RunController::finished, &mainWindow,
                         [this](Kalvex::TestExitStatus s, QString t) {
                             status = s;
                             finishedTitle = t;
                         });
    }

    static void UseSuite(std::shared_ptr<TestSuite> suite)
    {
        Kalvex::FamilyModule module;
        module.connectedDevicePaths = [] { return QStringList{"virtual-tavio-1"}; };
        module.createSuite = [suite](QObject*, const QString&) { return suite; };
        module.name = "Tavio";
        Kalvex::InstrumentFamilies::Register(module);
    }

    // Starts and waits at most timeoutMs for the closing line; false on time-out.
    bool Run(Kalvex::RunStart start = &TestThread::StartTestTavio, const QString& path = QString(),
             int timeoutMs = 20000)
    {
        QSignalSpy done(&controller, &RunController::finished);
        controller.SetupTestThread(start, path);
        return !done.isEmpty() || done.wait(timeoutMs);
    }
};
