// Whole runs of the Gantro suite through RunController against the bench,
// the clock accelerated: the report of a clean run, of each table fault,
// the mount wait, Stop during a wait or a move and the table unplugged
// during a scan. The operator presses nothing twice and repeats nothing.

#include "SuiteRun.h"

#include "GantroBench.h"
#include "TestThread.h"
#include "UloStandIn.h"

#include <QAbstractButton>

using namespace TavioTesting;

Q_DECLARE_METATYPE(Kalvex::Bench::GantroFault)

namespace {

std::shared_ptr<SimulatedGantro> Table()
{
    return GantroBench::Instance().Table("gantro");
}

void StartGantro(SuiteRun& run)
{
    run.controller.SetupTestThread(&TestThread::StartTestGantro, Path("gantro"));
}

// The end of the run's report, where it went wrong.
QString Tail(const SuiteRun& run)
{
    return "\n----\n" + run.developer.right(700) + "\n----\n" + run.boxes.join("\n");
}

} // namespace

class GantroRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LoadBench(); }

    void init()
    {
        VirtualBus::Instance().Plug("gantro");
        VirtualBus::Instance().Plug("mounted");
        if (VirtualBus::Instance().Instrument("mounted")->table.isEmpty())
            QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        GantroBench::Instance().ClearFaults();
        ResetBench();
        Kalvex::Clock::SetSpeed(1000);
        TavioBench::Instance().Operator().SetEnabled(true);
    }

    void cleanup()
    {
        TavioBench::Instance().Operator().SetEnabled(false);
        Kalvex::Clock::SetSpeed(1000);
    }

    void passReportsEveryStep()
    {
        SuiteRun run;
        StartGantro(run);
        QVERIFY(run.WaitFinished());
        QVERIFY2(run.status == Kalvex::Passed, qPrintable(Tail(run)));
        const QStringList steps{
            "\nOpen Gantro instrument\n", "Connection: Successful", "Tavio '" + Path("mounted") + "'",
            "Gantro  '" + Path("gantro") + "'", "Open instrument: Successful", "\nOpen Gantro instrument\n",
            "Serial number Gantro: G-9", "Firmware version: 1.02 (258)", "Move speed: 120", "Scan speed: 40",
            "Last white transfer: ", "Absolute home movements: ", "Resets: ", "Internal instrument parameters\n",
            "ID 3102 = 40", "\nTavio connection\n", "Mount Tavio on Gantro", "Open Tavio: Successful",
            "\nGantro mechanic\n", "Reopen test: Successful", "Home position test: Successful",
            "Move test: Successful", "Position test: Successful (0:", ", 4:", "Electrostatic foil test: Successful",
            "\nGantro measure\n", "Calibration test: Successful", "Spot measurement test: Successful",
            "Scan measurement test: Successful", "*** PASS ***"};
        int at = 0;
        for (const QString& step : steps) {
            const int found = run.developer.indexOf(step, at);
            QVERIFY2(found >= 0, qPrintable("missing in order: " + step + "\n----\n" + run.developer));
            at = found + int(step.size());
        }
        // The Tavio was on the table: no dialog, no result line for the mount.
        QVERIFY(run.developer.contains("Mount Tavio on Gantro\n  Open Tavio"));
        QVERIFY(!run.developer.contains("Fail"));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
        // The run leaves the table parked, its foil off, and closed.
        QCOMPARE(Table()->ConnectionStatus(), 5u);
        QString foil;
        QVERIFY(Table()->GetOption("EnableElectrostaticFoil", foil));
        QCOMPARE(foil, QString("0"));
    }

    // Each fault switch of the table fails the run at its step, with the
    // library's texts and the tip that helps.
    void faults_data()
    {
        QTest::addColumn<GantroFault>("fault");
        QTest::addColumn<QStringList>("developerHas");
        QTest::addColumn<QString>("userHas");
        QTest::newRow("object on the table")
            << GantroFault::ObjectOnTable
            << QStringList{"Home position test: Successful", "Move test: Fail (position not reached - 'Carriage stalled at"}
            << "Please make sure that no objects are leaning or resting on the Gantro table.";
        QTest::newRow("Tavio not mounted properly")
            << GantroFault::TavioMisaligned
            << QStringList{"Move test: Fail (Tavio not mounted properly on Gantro - 'Carriage sensor: Tavio not seated' - 2004)"}
            << "Please make sure that the Tavio is correctly mounted on the Gantro table.";
        QTest::newRow("dirty white tile")
            << GantroFault::DirtyWhiteTile
            << QStringList{"Position test: Successful", "Calibration test: Fail (Gantro white tile dirty - 'White tile dE 1.35 above 0.80' - 2005)"}
            << "Calibration test: Fail (Gantro white tile dirty)";
        QTest::newRow("position error at one target")
            << GantroFault::PositionError << QStringList{"Position test: Fail (0:", ", 4:-1.4/0.0)"}
            << "Position test: Fail";
        QTest::newRow("calibration fails")
            << GantroFault::CalibrationFails
            << QStringList{"Calibration test: Fail (not on white tile - 'White tile not found at attempt 1' - 54",
                           "\n      dirt dE: 0.12, lim dirt dE: 0.80, move offset: 0.0"}
            << "Calibration test: Fail";
        QTest::newRow("position not read back")
            << GantroFault::PositionUnread << QStringList{"Position test: Fail (0:100.2/120.0, "}
            << "Position test: Fail";
    }

    void faults()
    {
        QFETCH(GantroFault, fault);
        QFETCH(QStringList, developerHas);
        QFETCH(QString, userHas);
        Table()->SetFault(fault, true);
        SuiteRun run;
        StartGantro(run);
        QVERIFY(run.WaitFinished());
        QVERIFY2(run.status == Kalvex::Failed, qPrintable(Tail(run)));
        for (const QString& text : developerHas)
            QVERIFY2(run.developer.contains(text), qPrintable(text + Tail(run)));
        QVERIFY2(run.user.contains(userHas), qPrintable(userHas + "\n----\n" + run.user));
        // No Gantro test offers a repeat.
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
    }

    // Without a Tavio on the table the run asks for one and waits for the
    // table to report it; the person mounts it, then clicks Continue.
    void mountWhenAsked()
    {
        QVERIFY(VirtualBus::Instance().Dismount("mounted"));
        SuiteRun run;
        bool asked = false;
        run.dialogShown = [&](QDialog* shown) {
            if (asked || !shown->windowTitle().startsWith("Tavio connection"))
                return;
            asked = true;
            QTimer::singleShot(20, [] { VirtualBus::Instance().Mount("mounted", "gantro"); });
        };
        StartGantro(run);
        QVERIFY(run.WaitFinished());
        QVERIFY(asked);
        QVERIFY2(run.status == Kalvex::Passed, qPrintable(Tail(run)));
        QVERIFY2(run.developer.contains("Mount Tavio on Gantro: Successful\n  Open Tavio: Successful"),
                 qPrintable(Tail(run)));
        QVERIFY2(run.developer.contains("Tavio ''"), qPrintable(run.developer));
    }

    // Stop during a wait or a move, or a cable out: the run closes at once,
    // but for a move under way, which nothing cuts short: its step ends
    // when it returns, and the carriage still goes home. From the trigger
    // on, the clock runs at real time (a tenth of it while a move must
    // finish) and nobody acts, so a wait or move that went on would outlast
    // the bound by far.
    void interrupt_data()
    {
        QTest::addColumn<QString>("action");  // "stop", "unplug" (the table), "unplug tavio"
        QTest::addColumn<QString>("trigger"); // "mount dialog", or the developer line after which to act
        QTest::addColumn<double>("speed");    // of the clock after the trigger
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QStringList>("developerHas");
        QTest::addColumn<QStringList>("developerLacks");
        QTest::newRow("stop: mount wait") << "stop" << "mount dialog" << 1.0 << Kalvex::Aborted
                                          << QStringList{"Mount Tavio on Gantro: Fail (Aborted)"} << QStringList{};
        QTest::newRow("unplug: mount wait") << "unplug" << "mount dialog" << 1.0 << Kalvex::Failed
                                            << QStringList{"Mount Tavio on Gantro: Fail (Aborted)"} << QStringList{};
        // The targets reached before the stop follow, and what the run waited for.
        QTest::newRow("stop: position test")
            << "stop" << "Move test: Successful" << 10.0 << Kalvex::Aborted
            << QStringList{"Position test: Fail (", ") (Aborted) (Stop came during ULO_SetPosition; the step ended "
                                                    "when it returned)\n"}
            << QStringList{"Position test: Successful", "Electrostatic foil test"};
        QTest::newRow("unplug: scan") << "unplug" << "Spot measurement test: Successful" << 1.0 << Kalvex::Failed
                                      << QStringList{"Scan measurement test: Fail (device not connected - 'Gantro "
                                                     "G-9 was disconnected during the move' - 12)"}
                                      << QStringList{};
        // The Tavio's cable out of the table: nothing it measures after
        // that is a success. The table parks the carriage after it.
        QTest::newRow("unplug tavio: measurements")
            << "unplug tavio" << "Calibration test: Successful" << 10.0 << Kalvex::Failed
            << QStringList{"measurement test: Fail (", "device not connected"}
            << QStringList{"Scan measurement test: Successful"};
    }

    void interrupt()
    {
        QFETCH(QString, action);
        QFETCH(QString, trigger);
        QFETCH(double, speed);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QStringList, developerHas);
        QFETCH(QStringList, developerLacks);
        const bool mountWait = trigger == "mount dialog";
        if (mountWait)
            QVERIFY(VirtualBus::Instance().Dismount("mounted"));
        SuiteRun run;
        bool reached = false;
        const auto slowDown = [&] {
            reached = true;
            TavioBench::Instance().Operator().SetEnabled(false);
            Kalvex::Clock::SetSpeed(speed);
        };
        run.dialogShown = [&](QDialog* shown) {
            if (mountWait && !reached && shown->windowTitle().startsWith("Tavio connection"))
                slowDown();
        };
        QObject::connect(&run.controller, &RunController::log, &run.mainWindow,
                         [&](const QString&, const QString& developer) {
                             if (!mountWait && !reached && developer.contains(trigger))
                                 slowDown();
                         });
        // A log line reaches the test a moment after the worker went on: the
        // run goes slowly enough that the next step is still under way then.
        if (!mountWait)
            Kalvex::Clock::SetSpeed(20);
        StartGantro(run);
        QVERIFY2(SuiteRun::WaitFor([&] { return reached || run.done; }, RunTimeoutMs), qPrintable(run.developer));
        QVERIFY2(!run.done, qPrintable(run.developer));
        QTest::qWait(mountWait ? 100 : 150);
        if (action == "stop")
            run.Stop();
        else if (action == "unplug tavio")
            QVERIFY(VirtualBus::Instance().Unplug("mounted"));
        else
            QVERIFY(VirtualBus::Instance().Unplug("gantro"));
        QVERIFY2(run.WaitFinished(1500), qPrintable(Tail(run)));
        QVERIFY2(run.status == status, qPrintable(Tail(run)));
        for (const QString& text : developerHas)
            QVERIFY2(run.developer.contains(text), qPrintable(text + Tail(run)));
        for (const QString& text : developerLacks)
            QVERIFY2(!run.developer.contains(text), qPrintable(text + Tail(run)));
        if (action == "stop" && !mountWait) {
            // Parked after the Stop, as after any end of the test.
            UloLibrary& ulo = UloLibrary::Instance();
            const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
            QCOMPARE(ulo.OpenDevice(table), ULO_Result(ULO_OK));
            float x = 0;
            float y = 0;
            QCOMPARE(ulo.GetPosition(table, &x, &y), ULO_Result(ULO_OK));
            ulo.CloseDevice(table);
            QCOMPARE(x, SimulatedGantro::Home.x);
            QCOMPARE(y, SimulatedGantro::Home.y);
        }
        if (action == "stop")
            qInfo("closed %lld ms after Stop", run.finishedAfterAbortMs);
    }
};

QTEST_MAIN(GantroRunsTest)
#include "tst_gantro_runs.moc"
