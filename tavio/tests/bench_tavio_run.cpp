// How much a full PASS run of the Tavio suite (revision E, the bench's
// automatic operator) adds to the waits it is made of. The waits are summed
// from the constants that mandate them: the suite's own (spot spacing, the
// emission colours' settling, the noise readings' pauses), the simulated
// instrument's work (calibrating, measuring, sensor readings) and the
// operator's (reaction, button press, slide). Every wait goes through the
// clock, so a run at speed s should take that sum / s; whatever it takes
// beyond is the program's own time. One run at speed 20 (or at real time
// with KALVEX_BENCH_REALTIME=1, about 47 s) and one at speed 10000. Prints
// its figures; never fails on a slow machine.

#include "TavioHands.h"
#include "SimulatedTavio.h"
#include "SuiteRun.h"
#include "UloRawMeasurement.h"
#include "UloTestEmission.h"
#include "UloTestNoise.h"
#include "UloTestReflectance.h"

#include "EmissionTest.h"

#include <QElapsedTimer>

#include <cmath>

using namespace TavioTesting;

namespace {

struct Wait
{
    const char* what;
    double ms;
};

// The clock milliseconds a PASS run of a revision E Tavio must wait, part by
// part, in the order of the suite.
std::vector<Wait> MandatedWaits()
{
    using Kalvex::Bench::TavioHands;
    using Kalvex::Bench::SimulatedTavio;
    const double reaction = TavioHands::DefaultReactionMs;
    const double press = reaction + SimulatedTavio::ButtonPressMs;
    const double colours = EmissionTest::ColorCount;
    const double slide = 2.0 * TavioHands::SlideDistance / SimulatedTavio::SlideSpeed * 1000.0;
    const double reading = double(Ombrix::DeviceDriver::Ulo::SensorIntegrationSeconds) * 1000.0;
    return {
        {"button test: operator reacts and presses", press},
        {"emission calibration", double(SimulatedTavio::CalibrationMs)},
        {"emission: operator hangs it on the screen and presses", press},
        {"emission colours: settling and measuring", colours * (UloTestEmission::SettleMs + SimulatedTavio::MeasurementMs)},
        {"button test again", press},
        {"noise readings and their pauses", UloTestNoise::Readings * (reading + UloTestNoise::PauseAfterReadingMs)},
        {"reflectance spot calibration", double(SimulatedTavio::CalibrationMs)},
        {"spot measurements at their spacing",
         UloTestReflectance::SpotMeasurements
             * double(UloTestReflectance::MeasurementSpacingMs + SimulatedTavio::MeasurementMs)},
        {"scan, dual spot and dual scan calibrations", 3.0 * SimulatedTavio::CalibrationMs},
        {"dual spot measurement", double(SimulatedTavio::MeasurementMs)},
        {"positioning sensors: operator reacts and slides", reaction + slide},
    };
}

} // namespace

class SpectroRunBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LoadBench(); }

    void passRun()
    {
        double mandated = 0;
        for (const Wait& wait : MandatedWaits()) {
            qInfo("  mandated: %-55s %8.0f ms", wait.what, wait.ms);
            mandated += wait.ms;
        }
        qInfo("waits the suite, the instrument and the operator mandate: %.2f s", mandated / 1000.0);

        const bool realTime = qEnvironmentVariableIntValue("KALVEX_BENCH_REALTIME") == 1;
        for (const double speed : {realTime ? 1.0 : 20.0, 10000.0}) {
            const double wall = Run(speed);
            if (wall < 0)
                QSKIP("a run did not pass; no figures");
            const double waits = mandated / speed;
            const double own = wall - waits;
            if (speed < 100)
                qInfo("Tavio PASS run at speed %.0f: %.0f ms wall against %.0f ms of waits: the program's own "
                      "%.0f ms, %.2f %% over%s",
                      speed, wall, waits, own, 100.0 * own / waits,
                      speed == 1.0 ? " (real time; target under 2 %)" : " (set KALVEX_BENCH_REALTIME=1 for real time)");
            else
                qInfo("Tavio PASS run at speed %.0f: %.0f ms wall, %.0f ms of them the program's own (target under "
                      "2000 ms wall)",
                      speed, wall, own);
        }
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
#include "bench_tavio_run.moc"
