// The table's steps one by one against the simulated Gantro: what the
// connection step makes of each status the bench can produce, which handle
// a table path picks, the information items, the positioning tolerance and
// the calibration attempts. The automatic operator stays off.

#include "StandInFixture.h"

#include "CheckerException.h"
#include "GantroBench.h"
#include "GantroSuite.h"
#include "GantroTestInfo.h"
#include "GantroTestMeasure.h"
#include "GantroTestMount.h"
#include "GantroTestMove.h"
#include "GantroTestOpen.h"
#include "UloLibraryText.h"
#include "UloStandIn.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace TavioTesting;

namespace {

// Outcome of one step: whether it passed and the user and developer texts it handed over.
struct StepOutcome
{
    // Only as good as TakeResult's return value; it stays false until RunStep has filled it.
    bool passed = false;
    QString user;
    QString developer;
};

// A step's text as the test hands it over: indented, with a closing newline.
QString Indented(QString text)
{
    // Every line gets two leading spaces and the text closes with a newline; for example "a\nb"
    // becomes "  a\n  b\n". The expected texts are built this way so they can be compared whole
    // with what a step reports.
    return "  " + text.replace("\n", "\n  ") + "\n";
}

// Runs one step of an already built test by its index, then collects the pass flag and both texts
// from TakeResult. TakeResult has to follow RunStep for the texts to belong to that step.
StepOutcome RunStep(SingleTest& test, int index)
{
    StepOutcome outcome;
    test.RunStep(index);
    outcome.passed = test.TakeResult(outcome.user, outcome.developer);
    return outcome;
}

// Bench actions in order: dismount, mount, open, close, power-off, power-on, unplug.
void Apply(const QString& actions)
{
    // The table's handle is looked up once, before any action runs, so "open" and "close" act on
    // the same handle even after the bus changes.
    VirtualBus& bus = VirtualBus::Instance();
    const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
    // Empty parts are skipped, so an empty string applies no action, as the first connection row
    // needs. The actions run in the order they are written.
    for (const QString& action : actions.split(',', Qt::SkipEmptyParts)) {
        // The open and close results are not checked, so a row can open a table that is already
        // open. Every other action must succeed, and an unknown word fails the test.
        if (action == "dismount")
            QVERIFY(bus.Dismount("mounted"));
        else if (action == "mount")
            QVERIFY(bus.Mount("mounted", "gantro"));
        else if (action == "open")
            UloLibrary::Instance().OpenDevice(table);
        else if (action == "close")
            UloLibrary::Instance().CloseDevice(table);
        else if (action == "power-off")
            QVERIFY(GantroBench::Instance().SetPower("gantro", false));
        else if (action == "power-on")
            QVERIFY(GantroBench::Instance().SetPower("gantro", true));
        else if (action == "unplug")
            QVERIFY(bus.Unplug("gantro"));
        else
            QFAIL(qPrintable("unknown action " + action));
    }
}

// The simulated table named "gantro", taken from the bench, used to set faults and stored values
// directly.
std::shared_ptr<SimulatedGantro> Table()
{
    return GantroBench::Instance().Table("gantro");
}

} // namespace

class GantroStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LoadBench();
        // Every later slot calls the real table library, so the run stops here if it is not
        // loaded.
        QVERIFY2(UloLibrary::Instance().GantroLoaded(), "libGantro.so is not beside the test");
    }

    void init()
    {
        VirtualBus::Instance().Plug("gantro");
        VirtualBus::Instance().Plug("mounted");
        // A Tavio whose table field is empty is mounted again, so each test function starts with
        // the Tavio on the table whatever the previous one left.
        if (VirtualBus::Instance().Instrument("mounted")->table.isEmpty())
            QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        GantroBench::Instance().ClearFaults();
        ResetBench();
        // The table extensions are registered again after ResetBench, and must succeed before any
        // step queries the table.
        QCOMPARE(UloLibrary::Instance().RegisterTableExtensions(), ULO_Result(ULO_OK));
        // The fast clock keeps simulated moves short. stopDuringACall slows it to 10 for its own
        // timing and restores 5000 afterwards.
        Kalvex::Clock::SetSpeed(5000);
    }

    // The Tavio's own handle names its table too; the table's handle comes
    // later in the library's list and is the one a run must drive.
    void tablePathPicksTheLaterHandle()
    {
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        const ULO_Handle tavio = UloStandIn::Instance().HandleOf("mounted");
        // The Tavio's device path option names the table's path, so a search by path alone would
        // match the Tavio's handle as well.
        QCOMPARE(Option(tavio, "ULOT_DevicePath"), Path("gantro"));
        GantroSuite suite(nullptr, Path("gantro"));
        // The suite's constructor has to settle on the table's handle, the later of the two in the
        // list.
        QCOMPARE(suite.DeviceHandle, table);
        QCOMPARE(GantroConnectedDevicePaths(), QStringList{Path("gantro")});
        // A Tavio's path is not a table path, so the suite gets handle 0.
        QCOMPARE(GantroSuite(nullptr, Path("mounted")).DeviceHandle, ULO_Handle(0));
    }

    void connection_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<uint>("status");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("developer");
        QTest::addColumn<QString>("user");
        // Expected developer tails: the paths of the Tavio and the table found by the step, with
        // an empty pair of quotes for any not found.
        const QString both = "\n    Tavio '" + Path("mounted") + "'\n    Gantro  '" + Path("gantro") + "'";
        const QString tableOnly = "\n    Tavio ''\n    Gantro  '" + Path("gantro") + "'";
        const QString none = "\n    Tavio ''\n    Gantro  ''";
        // Each row names the bench actions, the connection status they must leave, and the step's
        // result. The status is checked before the step runs, so a wrong bench state fails there
        // and not in the texts.
        QTest::newRow("5: table and Tavio") << "" << 5u << true << ": Successful" + both << ": Successful";
        QTest::newRow("4: table alone") << "dismount" << 4u << true << ": Successful" + tableOnly << ": Successful";
        QTest::newRow("13: Tavio mounted on the open table")
            << "dismount,open,mount" << 13u << true << ": Successful (Device was already open)" + both
            << ": Successful";
        QTest::newRow("15: both left open") << "open" << 15u << true << ": Successful (Device was already open)" + both
                                            << ": Successful";
        // Of the failing rows, only this one reports the disconnection text, since the table was
        // open before it lost power.
        QTest::newRow("9: open table lost its power")
            << "open,power-off" << 9u << false << ": Fail (Instrument disconnected)" + none
            << ": Fail (Instrument disconnected)";
        // %last stands for the library's last error detail, filled in by the test function.
        QTest::newRow("1: table without power") << "power-off" << 1u << false << ": Fail (%last)" + none
                                                << ": Fail";
        QTest::newRow("0: unplugged") << "unplug" << 0u << false << ": Fail (%last)" + none << ": Fail";
    }

    void connection()
    {
        QFETCH(QString, actions);
        QFETCH(uint, status);
        QFETCH(bool, passed);
        QFETCH(QString, developer);
        QFETCH(QString, user);
        // Found while the table is there, as when the person chose it.
        GantroSuite suite(nullptr, Path("gantro"));
        // The handle is taken before Apply, so the unplug and power-off rows test a handle that
        // was valid when chosen.
        QVERIFY(suite.DeviceHandle != 0);
        Apply(actions);
        QCOMPARE(UloLibrary::Instance().GetConnectionStatus(suite.DeviceHandle), status);
        GantroTestOpen test(&suite);
        test.BuildSteps();
        // The detail is read after the status query, before the step runs, so the step's text has
        // to carry the same detail the library holds at that moment.
        developer.replace("%last", Ombrix::DeviceDriver::Ulo::LastErrorDetail());
        // Step 0 of the open test is the connection step.
        const StepOutcome outcome = RunStep(test, 0);
        QCOMPARE(outcome.passed, passed);
        QCOMPARE(outcome.developer, Indented("Connection" + developer));
        QCOMPARE(outcome.user, Indented("Connection" + user));
        // An open session found here is closed before the open step.
        QCOMPARE(UloLibrary::Instance().GetConnectionStatus(suite.DeviceHandle) & 8u, passed ? 0u : status & 8u);
    }

    void noHandle()
    {
        // A path that matches no table leaves the suite without a handle, and the connection step
        // reports that instead of querying the library.
        GantroSuite suite(nullptr, "no such table");
        GantroTestOpen test(&suite);
        test.BuildSteps();
        const StepOutcome outcome = RunStep(test, 0);
        QVERIFY(!outcome.passed);
        QCOMPARE(outcome.developer, Indented("Connection: Fail (Invalid device handle from previous test)"));
    }

    // "Open Tavio" passes only with table and Tavio open through the table
    // (15); a library that answers "already open" has done what was asked.
    void openTavio_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("developer");
        QTest::newRow("both open already (20)") << "open" << true << ": Successful";
        QTest::newRow("Tavio mounted on the open table") << "dismount,open,mount" << true << ": Successful";
        // The table is open but the Tavio is off it, and the step fails with the status it found
        // instead of opening anything.
        QTest::newRow("table open alone") << "dismount,open" << false << ": Fail (connection status 12)";
        QTest::newRow("table without power")
            << "open,power-off" << false << ": Fail (device not connected - 'Gantro G-9 is not connected' - 12)";
    }

    void openTavio()
    {
        QFETCH(QString, actions);
        QFETCH(bool, passed);
        QFETCH(QString, developer);
        GantroSuite suite(nullptr, Path("gantro"));
        Apply(actions);
        GantroTestMount test(&suite);
        test.BuildSteps();
        // Step 1 of the mount test is "Open Tavio"; step 0 is the mount itself, which the rows
        // skip by preparing the bench with Apply.
        const StepOutcome outcome = RunStep(test, 1);
        QCOMPARE(outcome.passed, passed);
        QCOMPARE(outcome.developer, Indented("Open Tavio" + developer));
    }

    void firmwareVersion_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("version");
        // The rows expect the number split into a high and a low byte: 258 = 1·256 + 2 gives
        // "1.02", and 265 = 1·256 + 9 gives "1.09", the minor part padded to two digits. 767 =
        // 2·256 + 255 gives "2.255".
        QTest::newRow("1.02") << "258" << "1.02";
        QTest::newRow("minor below ten") << "265" << "1.09";
        QTest::newRow("minor 255") << "767" << "2.255";
        // A value that is not a whole number, or an empty one, yields an empty version.
        QTest::newRow("no number") << "1.2" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void firmwareVersion()
    {
        QFETCH(QString, value);
        QFETCH(QString, version);
        QCOMPARE(GantroTestInfo::FirmwareVersion(value), version);
    }

    // The information items as the table answers them: firmware 258, and a
    // last white transfer of 0 (never) or a stored one.
    void information_data()
    {
        QTest::addColumn<qint64>("transfer");
        QTest::newRow("never transferred") << qint64(0);
        // A nonzero transfer time in seconds since the epoch, stored in the table before the steps
        // run.
        QTest::newRow("transferred") << qint64(1796125425);
    }

    void information()
    {
        QFETCH(qint64, transfer);
        GantroSuite suite(nullptr, Path("gantro"));
        // The information steps expect an open table and do not open it themselves.
        QCOMPARE(UloLibrary::Instance().OpenDevice(suite.DeviceHandle), ULO_Result(ULO_OK));
        QString error;
        // An empty white base is stored with the row's transfer time, which is what the last white
        // transfer item reads back.
        QCOMPARE(Table()->StoreWhiteBase({}, transfer, &error), ULO_Result(ULO_OK));
        GantroTestInfo test(&suite);
        test.BuildSteps();
        QString developer;
        QString user;
        // All information steps run in order, and every one must pass. Their texts are joined as a
        // run would report them.
        for (int i = 0; i < test.StepCount(); ++i) {
            const StepOutcome outcome = RunStep(test, i);
            QVERIFY(outcome.passed);
            developer += outcome.developer;
            user += outcome.user;
        }
        // The expected time is the stored seconds read as UTC and shown in local time: ISO format
        // for the developer text, the system locale's short format for the user.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(transfer, Qt::UTC).toLocalTime();
        QVERIFY2(developer.contains("Serial number Gantro: G-9\n"), qPrintable(developer));
        QVERIFY2(developer.contains("Firmware version: 1.02 (258)\n"), qPrintable(developer));
        QVERIFY2(user.contains("Firmware version: 1.02\n"), qPrintable(user));
        QVERIFY2(developer.contains("Last white transfer: " + when.toString(Qt::ISODate) + "\n"), qPrintable(developer));
        QVERIFY2(user.contains("Last white transfer: " + QLocale::system().toString(when, QLocale::ShortFormat) + "\n"),
                 qPrintable(user));
        // The parameter dump starts on its own line with a deeper indent for each item.
        QVERIFY2(developer.contains("Internal instrument parameters\n       ID 1001 = 850\n"),
                 qPrintable(developer));
        // ID 1006 must not appear among the dumped parameters.
        QVERIFY(!developer.contains("ID 1006 "));
        // The dump closes with its result, as every step with one does.
        QVERIFY2(developer.endsWith("ID 3102 = 40: Successful\n"), qPrintable(developer));
        QVERIFY2(user.endsWith("Internal instrument parameters: Successful\n"), qPrintable(user));
        // The information step stores the table's serial number in the suite, where later steps
        // and the report can read it.
        QCOMPARE(suite.SerialNumber(), QString("G-9"));
    }

    // The carriage may miss each target by less than 1 mm in each axis.
    // Rows miss the last target, (150, 330), by exactly (dx, dy); each
    // axis is judged and recorded as a deviation (target - reached) against
    // its limit, both ends excluded.
    void positionTolerance_data()
    {
        QTest::addColumn<float>("dx");
        QTest::addColumn<float>("dy");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("outside"); // the axis judged outside its limit
        QTest::newRow("0.99 in x") << 0.99f << 0.0f << true << "4:-1.0/0.0" << "";
        QTest::newRow("0.999 short in x") << -0.999f << 0.0f << true << "4:1.0/0.0" << "";
        QTest::newRow("1.0 in x") << 1.0f << 0.0f << false << "4:-1.0/0.0" << "X";
        QTest::newRow("1.0 short in x") << -1.0f << 0.0f << false << "4:1.0/0.0" << "X";
        QTest::newRow("0.99 in y") << 0.0f << 0.99f << true << "4:0.0/-1.0" << "";
        QTest::newRow("1.0 in y") << 0.0f << 1.0f << false << "4:0.0/-1.0" << "Y";
        QTest::newRow("1.4 in x") << 1.4f << 0.0f << false << "4:-1.4/0.0" << "X";
    }

    void positionTolerance()
    {
        QFETCH(float, dx);
        QFETCH(float, dy);
        QFETCH(bool, passed);
        QFETCH(QString, record);
        QFETCH(QString, outside);
        // The error offset is set before the fault switch, so the faulty position already carries
        // the row's offset when the fault takes effect.
        Table()->SetFaultyError(dx, dy);
        Table()->SetFault(GantroFault::PositionError, true);
        GantroSuite suite(nullptr, Path("gantro"));
        QCOMPARE(UloLibrary::Instance().OpenDevice(suite.DeviceHandle), ULO_Result(ULO_OK));
        GantroTestMove test(&suite);
        test.BuildSteps();
        // Index 3 is the Position test, after Reopen, Home position and Move in the full run's
        // order.
        const StepOutcome outcome = RunStep(test, 3);
        QCOMPARE(outcome.passed, passed);
        QVERIFY2(outcome.developer.startsWith(QString("  Position test: %1 (0:").arg(passed ? "Successful" : "Fail")),
                 qPrintable(outcome.developer));
        // The record shows deviation = target - reached with one decimal, so a miss of +0.99 in x
        // prints as -1.0 and still passes. Only the unrounded value is judged.
        QVERIFY2(outcome.developer.endsWith(", " + record + ")\n"), qPrintable(outcome.developer));
        // Five targets give four separators in the record.
        QCOMPARE(outcome.developer.count(", "), 4);

        const std::vector<Kalvex::History::Measurement> judged = test.TakeMeasurements();
        // Each of the five targets yields an X and a Y measurement, in target order.
        QCOMPARE(judged.size(), size_t(10)); // two axes of five targets
        for (const Kalvex::History::Measurement& m : judged) {
            const bool last = m.name.endsWith(" at (150, 330)");
            const QString axis = m.name.left(1);
            // Only the axis the row names at the last target may fail; every other measurement,
            // including the last target's other axis, has to pass.
            QCOMPARE(m.passed, !(last && axis == outside));
            QCOMPARE(m.unit, QString("mm"));
            // The limits are ±1 mm with both ends excluded, so a miss of exactly 1.0 fails.
            QCOMPARE(m.low, std::optional<double>(-1.0));
            QCOMPARE(m.high, std::optional<double>(1.0));
            QVERIFY(!m.lowInclusive && !m.highInclusive);
        }
        QCOMPARE(judged[8].name, QString("X deviation at (150, 330)"));
        QCOMPARE(judged[9].name, QString("Y deviation at (150, 330)"));
        // The stored value is the unrounded deviation, which is the negative of the row's miss
        // within 1e-4.
        QVERIFY(std::abs(judged[8].value + dx) < 1e-4);
        QVERIFY(std::abs(judged[9].value + dy) < 1e-4);
    }

    // A read-back the library leaves unfilled keeps (10, 0): every target
    // then lies far off, and the step fails instead of passing unread.
    void unfilledReadBack()
    {
        // With this fault the library returns success without writing the position, so the step
        // reads whatever its variables were set to beforehand.
        Table()->SetFault(GantroFault::PositionUnread, true);
        GantroSuite suite(nullptr, Path("gantro"));
        QCOMPARE(UloLibrary::Instance().OpenDevice(suite.DeviceHandle), ULO_Result(ULO_OK));
        GantroTestMove test(&suite);
        test.BuildSteps();
        const StepOutcome outcome = RunStep(test, 3);
        QVERIFY(!outcome.passed);
        // Each entry is the target minus the unchanged (10, 0). The first target, (110.2, 120),
        // gives 100.2/120.0, and the last, (150, 330), gives 140.0/330.0.
        QCOMPARE(outcome.developer, Indented("Position test: Fail (0:100.2/120.0, 1:140.0/130.0, 2:-150.0/130.0, "
                                             "3:-150.0/330.0, 4:140.0/330.0)"));
    }

    // Up to three calibrations, each after a move to the white tile; the
    // first failure ends the step.
    void calibrationAttempts_data()
    {
        QTest::addColumn<int>("failing"); // the attempt that misses the tile; 0: none
        QTest::addColumn<bool>("passed");
        QTest::addColumn<int>("moves");
        QTest::newRow("all three succeed") << 0 << true << 3;
        QTest::newRow("the first fails") << 1 << false << 1;
        QTest::newRow("the second fails") << 2 << false << 2;
        QTest::newRow("the third fails") << 3 << false << 3;
        // The fourth attempt is never reached, so the step passes after three moves.
        QTest::newRow("a fourth would fail") << 4 << true << 3;
    }

    void calibrationAttempts()
    {
        QFETCH(int, failing);
        QFETCH(bool, passed);
        QFETCH(int, moves);
        if (failing > 0) {
            Table()->SetFault(GantroFault::CalibrationFails, true);
            Table()->SetFailingCalibration(failing);
        }
        GantroSuite suite(nullptr, Path("gantro"));
        QCOMPARE(UloLibrary::Instance().OpenDevice(suite.DeviceHandle), ULO_Result(ULO_OK));
        // ULOT_44424 is read before and after the step. The difference is the number of moves the
        // step made to the white tile, one per attempt started.
        const int before = Option(suite.DeviceHandle, "ULOT_44424").toInt();
        GantroTestMeasure test(&suite);
        test.BuildSteps();
        const StepOutcome outcome = RunStep(test, 0);
        QCOMPARE(outcome.passed, passed);
        QCOMPARE(Option(suite.DeviceHandle, "ULOT_44424").toInt() - before, moves);
        // A failing row reports the missed tile once, since no attempt follows the first failure.
        QCOMPARE(outcome.developer.count("not on white tile - 'White tile not found"), passed ? 0 : 1);
        QVERIFY2(outcome.developer.startsWith(passed ? "  Calibration test: Successful"
                                                     : "  Calibration test: Fail (not on white tile"),
                 qPrintable(outcome.developer));
    }

    // Stop while a step's library call runs: the call is not cut short,
    // the step ends when it returns, makes no further call and reports
    // the abort with what the run waited for, never a success.
    void stopDuringACall_data()
    {
        QTest::addColumn<QString>("test"); // "move" or "measure"
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("fromHome"); // else from the calibration point
        QTest::addColumn<QString>("developer");
        QTest::addColumn<int>("moves"); // absolute moves the step made
        // %1 takes the library call that was under way when Stop came.
        const QString during = ": Fail (Aborted) (Stop came during %1; the step ended when it returned)\n";
        // Starting from the calibration point makes the home move long enough for Stop to arrive
        // during it. This move does not count as an absolute move, so the row expects 0.
        QTest::newRow("home position test") << "move" << 1 << false
                                            << "Home position test" + during.arg("ULO_MoveToHomePosition") << 0;
        // The remaining rows start from home, so the step's first SetPosition is a long move and
        // the only one it makes before ending.
        QTest::newRow("move test") << "move" << 2 << true << "Move test" + during.arg("ULO_SetPosition") << 1;
        QTest::newRow("position test, first target")
            << "move" << 3 << true << "Position test" + during.arg("ULO_SetPosition") << 1;
        QTest::newRow("calibration, first move")
            << "measure" << 0 << true << "Calibration test" + during.arg("ULO_SetPosition") << 1;
        QTest::newRow("spot measurement, move")
            << "measure" << 1 << true << "Spot measurement test" + during.arg("ULO_SetPosition") << 1;
        QTest::newRow("scan, move") << "measure" << 2 << true << "Scan measurement test" + during.arg("ULO_SetPosition")
                                    << 1;
    }

    void stopDuringACall()
    {
        QFETCH(QString, test);
        QFETCH(int, step);
        QFETCH(bool, fromHome);
        QFETCH(QString, developer);
        QFETCH(int, moves);
        GantroSuite suite(nullptr, Path("gantro"));
        UloLibrary& ulo = UloLibrary::Instance();
        QCOMPARE(ulo.OpenDevice(suite.DeviceHandle), ULO_Result(ULO_OK));
        // The starting position matches the first target, (110.2, 120), that the unfilled
        // read-back row implies.
        QCOMPARE(fromHome ? ulo.MoveToHomePosition(suite.DeviceHandle)
                          : ulo.SetPosition(suite.DeviceHandle, 110.2f, 120.0f),
                 ULO_Result(ULO_OK));
        std::unique_ptr<GantroMovingTest> moving;
        if (test == "move")
            moving = std::make_unique<GantroTestMove>(&suite);
        else
            moving = std::make_unique<GantroTestMeasure>(&suite);
        moving->BuildSteps();
        // The move counter is read after the preparing moves, so only the step's own moves are
        // counted.
        const int before = Option(suite.DeviceHandle, "ULOT_44424").toInt();
        // Every move here takes about 2.5 s of the clock: 250 ms.
        Kalvex::Clock::SetSpeed(10);
        std::thread stop([&moving] {
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            // Abort is called from another thread while RunStep blocks in the library call. This
            // is the cross-thread case the step has to handle.
            moving->Abort();
        });
        const StepOutcome outcome = RunStep(*moving, step);
        // The thread is joined before any check, so a failed comparison never leaves it running
        // with a dangling reference to the test.
        stop.join();
        // The fast clock is restored before the checks, so any failure below does not leave the
        // next test function at speed 10.
        Kalvex::Clock::SetSpeed(5000);
        QVERIFY(!outcome.passed);
        QVERIFY2(outcome.developer.startsWith("  " + developer), qPrintable(outcome.developer));
        // The user text hides the call name and reports only the abort.
        QVERIFY2(outcome.user.endsWith(": Fail (Aborted)\n"), qPrintable(outcome.user));
        // The counter has to show the interrupted move and no further ones.
        QCOMPARE(Option(suite.DeviceHandle, "ULOT_44424").toInt() - before, moves);
    }

    // Whatever ended the test, Stop included, the carriage goes home and
    // the hold is released.
    void endOfTestParks_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("move test") << "move" << false;
        QTest::newRow("move test after Stop") << "move" << true;
        QTest::newRow("measure test") << "measure" << false;
        QTest::newRow("measure test after Stop") << "measure" << true;
    }

    void endOfTestParks()
    {
        QFETCH(QString, test);
        QFETCH(bool, stopped);
        GantroSuite suite(nullptr, Path("gantro"));
        UloLibrary& ulo = UloLibrary::Instance();
        QCOMPARE(ulo.OpenDevice(suite.DeviceHandle), ULO_Result(ULO_OK));
        QCOMPARE(ulo.SetPosition(suite.DeviceHandle, 110.2f, 120.0f), ULO_Result(ULO_OK));
        // The hold is set on and the carriage is away from home, so Cleanup has both things to
        // undo.
        QCOMPARE(ulo.SetOption(suite.DeviceHandle, "ULOT_HoldPosition", "1"), ULO_Result(ULO_OK));
        std::unique_ptr<GantroMovingTest> moving;
        if (test == "move")
            moving = std::make_unique<GantroTestMove>(&suite);
        else
            moving = std::make_unique<GantroTestMeasure>(&suite);
        // ULOT_44423 is compared before and after Cleanup, which has to add exactly one move home.
        const int homeMoves = Option(suite.DeviceHandle, "ULOT_44423").toInt();
        // Abort comes before Cleanup, as a Stop would, and must not keep the carriage from going
        // home.
        if (stopped)
            moving->Abort();
        moving->Cleanup();
        QCOMPARE(Option(suite.DeviceHandle, "ULOT_44423").toInt(), homeMoves + 1);
        float x = 0;
        float y = 0;
        QCOMPARE(ulo.GetPosition(suite.DeviceHandle, &x, &y), ULO_Result(ULO_OK));
        QCOMPARE(x, SimulatedGantro::Home.x);
        QCOMPARE(y, SimulatedGantro::Home.y);
        // Cleanup releases the hold whether or not the test was stopped.
        QCOMPARE(Option(suite.DeviceHandle, "ULOT_HoldPosition"), QString("0"));
    }

    // Once the Tavio has left the table during the run, its session is
    // gone: the steps after that fail as disconnected without measuring,
    // also when it came back.
    void tavioLeftDuringTheRun_data()
    {
        QTest::addColumn<bool>("cameBack");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("gone: calibration") << false << 0 << "Calibration test";
        QTest::newRow("gone: spot measurement") << false << 1 << "Spot measurement test";
        QTest::newRow("gone: scan") << false << 2 << "Scan measurement test";
        QTest::newRow("back: spot measurement") << true << 1 << "Spot measurement test";
        QTest::newRow("back: scan") << true << 2 << "Scan measurement test";
    }

    void tavioLeftDuringTheRun()
    {
        QFETCH(bool, cameBack);
        QFETCH(int, step);
        QFETCH(QString, name);
        GantroSuite suite(nullptr, Path("gantro"));
        GantroTestMount mount(&suite);
        mount.BuildSteps();
        // The mount step's "Open Tavio" opens the session that the measure steps use.
        QVERIFY(RunStep(mount, 1).passed); // "Open Tavio": the run's session
        QVERIFY(VirtualBus::Instance().Unplug("mounted"));
        if (cameBack)
            QVERIFY(VirtualBus::Instance().Plug("mounted"));
        // The table alone gives the status openTavio shows for a table open alone, 12; a Tavio
        // plugged back in gives 13. Either way the session opened before is gone.
        QCOMPARE(UloLibrary::Instance().GetConnectionStatus(suite.DeviceHandle), cameBack ? 13u : 12u);
        GantroTestMeasure test(&suite);
        test.BuildSteps();
        // The move counter has to stay unchanged, which proves the step failed before moving the
        // carriage.
        const int moves = Option(suite.DeviceHandle, "ULOT_44424").toInt();
        const StepOutcome outcome = RunStep(test, step);
        QVERIFY(!outcome.passed);
        QCOMPARE(outcome.developer, Indented(name + ": Fail (device not connected - the instrument left during the run)"));
        QCOMPARE(outcome.user, Indented(name + ": Fail (Instrument disconnected)"));
        QCOMPARE(Option(suite.DeviceHandle, "ULOT_44424").toInt(), moves);
        // The suite keeps track that the Tavio left, which is why a Tavio that came back still
        // fails.
        QVERIFY(suite.HasLeft());
        // A step failed this way offers no repeat.
        QVERIFY(!test.CanRepeat());
    }

    // A Tavio that leaves once the last step has passed, while the carriage
    // goes home: the run must not close as passed (the end of the test
    // throws, which closes it FAIL); after Stop it closes ABORT anyway.
    void parkAfterTheTavioLeft_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("throws");
        QTest::newRow("left") << false << true;
        QTest::newRow("left after Stop") << true << false;
    }

    void parkAfterTheTavioLeft()
    {
        QFETCH(bool, stopped);
        QFETCH(bool, throws);
        GantroSuite suite(nullptr, Path("gantro"));
        GantroTestMount mount(&suite);
        mount.BuildSteps();
        // The session is opened and the Tavio then unplugged without running any measure step, so
        // only Cleanup meets the loss.
        QVERIFY(RunStep(mount, 1).passed);
        GantroTestMeasure test(&suite);
        QVERIFY(VirtualBus::Instance().Unplug("mounted"));
        if (stopped)
            test.Abort();
        bool thrown = false;
        try {
            // Cleanup still parks the carriage and releases the hold. Without a Stop it throws
            // CheckerException, and that exception closes the run as failed.
            test.Cleanup();
        } catch (const CheckerException&) {
            thrown = true;
        }
        QCOMPARE(thrown, throws);
        // The hold is released in both rows, also when Cleanup threw.
        QCOMPARE(Option(suite.DeviceHandle, "ULOT_HoldPosition"), QString("0"));
    }
};

QTEST_MAIN(GantroStepsTest)
#include "tst_gantro_steps.moc"
