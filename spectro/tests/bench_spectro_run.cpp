// How much a full PASS run of the Tavio suite adds to the waits it is made
// of (the spacing of the spot measurements, the pauses, the instrument's
// work and the operator's reactions). Every wait goes through the clock, so
// a run at speed s takes W(s) = O + M / s real ms: M the waits, O what the
// program itself costs. Two runs at two speeds give M and O. The slow run
// is at real time when KALVEX_BENCH_REALTIME=1 (about two minutes), else at
// speed 20. Prints its figures; never fails on a slow machine.

#include "SuiteRun.h"

#include <QElapsedTimer>

using namespace TavioTesting;

class SpectroRunBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LoadBench(); }

    void passRun()
    {
        const bool realTime = qEnvironmentVariableIntValue("KALVEX_BENCH_REALTIME") == 1;
        const double slow = realTime ? 1.0 : 20.0;
        const double fast = 10000.0;
        const double wallSlow = Run(slow);
        const double wallFast = Run(fast);
        if (wallSlow < 0 || wallFast < 0)
            QSKIP("a run did not pass; no figures");
        const double waits = (wallSlow - wallFast) / (1.0 / slow - 1.0 / fast);
        const double own = qMax(0.0, wallFast - waits / fast);
        qInfo("Tavio PASS run at speed %.0f: %.0f ms wall%s", slow, wallSlow,
              realTime ? " (real time)" : " (set KALVEX_BENCH_REALTIME=1 for real time)");
        qInfo("Tavio PASS run at speed %.0f: %.0f ms wall (target under 2000 ms)", fast, wallFast);
        qInfo("waits the suite mandates: %.1f s; the program's own time: %.0f ms; overhead %.2f %% "
              "(target under 2 %%)",
              waits / 1000.0, own, 100.0 * own / waits);
        if (realTime)
            qInfo("real-time run: %.1f s wall against %.1f s of waits, %.2f %% over", wallSlow / 1000.0,
                  waits / 1000.0, 100.0 * (wallSlow - waits) / waits);
    }

private:
    // Real ms of a full run of the revision E Tavio at the speed; -1 when it did not pass.
    static double Run(double speed)
    {
        ResetBench();
        // Calibrations of an earlier run expire first.
        Kalvex::Clock::SetSpeed(1e7);
        QTest::qSleep(2);
        Kalvex::Clock::SetSpeed(speed);
        TavioBench::Instance().Operator().SetEnabled(true);
        SuiteRun run;
        QElapsedTimer timer;
        timer.start();
        run.Start("tavio-e");
        const bool finished = run.WaitFinished(realTimeLimitMs);
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        TavioBench::Instance().Operator().SetEnabled(false);
        Kalvex::Clock::SetSpeed(1000);
        return finished && run.status == Kalvex::Passed ? wall : -1;
    }

    static constexpr int realTimeLimitMs = 280000;
};

QTEST_MAIN(SpectroRunBenchmark)
#include "bench_spectro_run.moc"
