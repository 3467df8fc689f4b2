// The simulated scanning table: the connection status that the bench's
// hands and the program's opening leave, the carriage's moves and their
// faults, calibrations over the white tile, and what the table reports.

#include "Clock.h"
#include "SimulatedGantro.h"

#include <QtTest>

#include <cmath>

using namespace Kalvex::Bench;

// Registers GantroFault with Qt's meta-type system so that QList<GantroFault> can serve as a data
// column in moves_data and calibrations_data.
Q_DECLARE_METATYPE(Kalvex::Bench::GantroFault)

namespace {

// Applies bench actions and library requests, in order, to a table.
void Apply(SimulatedGantro& table, const QString& actions)
{
    // Open's message lands here and is discarded; tests that check messages call Open themselves.
    QString error;
    // SkipEmptyParts makes an empty action string apply nothing, which the "table alone" row
    // relies on.
    for (const QString& action : actions.split(',', Qt::SkipEmptyParts)) {
        if (action == "mount")
            table.MountTavio();
        else if (action == "unmount")
            table.UnmountTavio();
        else if (action == "unplug")
            table.Unplug();
        else if (action == "plug")
            table.Plug();
        else if (action == "open")
            table.Open(&error);
        else if (action == "close")
            table.Close();
        else if (action == "reset")
            table.ResetSession();
        else
            QFAIL(qPrintable("unknown action " + action));
    }
}

} // namespace

// Each data-driven test builds a fresh SimulatedGantro per row, so no connection, position or
// fault carries over between rows.
class GantroTableTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test but movesTakeTheirTime runs at this clock speed; that test lowers it and sets
    // this same value back.
    void initTestCase() { Kalvex::Clock::SetSpeed(5000); }

    // Each row gives comma-separated actions for Apply and the ConnectionStatus value expected
    // after all of them.
    void connectionStatus_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<uint>("status");
        QTest::newRow("table alone") << "" << 4u;
        QTest::newRow("Tavio mounted") << "mount" << 5u;
        QTest::newRow("table opened alone") << "open" << 12u;
        QTest::newRow("Tavio mounted after opening") << "open,mount" << 13u;
        QTest::newRow("both open") << "mount,open" << 15u;
        QTest::newRow("Tavio taken off") << "mount,open,unmount" << 12u;
        QTest::newRow("closed") << "mount,open,close" << 5u;
        QTest::newRow("unplugged") << "mount,unplug" << 0u;
        // Unplugging an open table is expected to leave a status other than the
        // closed-and-unplugged 0, and a following close brings it down to 0.
        QTest::newRow("unplugged while open keeps the table's session") << "mount,open,unplug" << 8u;
        QTest::newRow("unplugged and closed") << "mount,open,unplug,close" << 0u;
        // After ResetSession the open table reports the same status as one that was only mounted
        // and never opened.
        QTest::newRow("reset drops the session") << "mount,open,reset" << 5u;
    }

    void connectionStatus()
    {
        QFETCH(QString, actions);
        QFETCH(uint, status);
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, actions);
        QCOMPARE(table.ConnectionStatus(), status);
    }

    // Each row applies the actions in before, then calls Open once more and expects the given
    // result code.
    void opening_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<uint>("code");
        QTest::newRow("first opening") << "mount" << uint(ULO_OK);
        // An Open after the first one still succeeds when the Tavio was mounted in between; only a
        // table with everything already open answers already-open.
        QTest::newRow("opening the Tavio mounted later") << "open,mount" << uint(ULO_OK);
        QTest::newRow("everything open already") << "mount,open" << uint(ULO_ERR_DEVICE_ALREADY_OPEN);
        QTest::newRow("unplugged") << "mount,unplug" << uint(ULO_ERR_DEVICE_NOT_CONNECTED);
    }

    void opening()
    {
        QFETCH(QString, before);
        QFETCH(uint, code);
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, before);
        QString error;
        QCOMPARE(uint(table.Open(&error)), code);
        // The error text must be empty exactly when the code is ULO_OK, so every failure explains
        // itself.
        QCOMPARE(error.isEmpty(), code == ULO_OK);
    }

    // withinOneMm says whether the position read back after the move lies less than 1 mm from the
    // target on both axes.
    void moves_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QList<GantroFault>>("faults");
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("withinOneMm");
        using F = GantroFault;
        QTest::newRow("reached") << 110.2f << 120.0f << QList<F>{} << uint(ULO_OK) << true;
        QTest::newRow("far corner") << -140.0f << 330.0f << QList<F>{} << uint(ULO_OK) << true;
        // 160 is accepted and 160.5 is rejected as illegal, so the x reach ends between the two.
        QTest::newRow("edge of reach") << 160.0f << 400.0f << QList<F>{} << uint(ULO_OK) << true;
        QTest::newRow("beyond reach") << 160.5f << 120.0f << QList<F>{} << uint(ULO_ERR_ILLEGAL_POSITION) << false;
        QTest::newRow("object on the table") << 110.2f << 120.0f << QList<F>{F::ObjectOnTable}
                                             << uint(ULO_ERR_POSITION_NOT_REACHED) << false;
        QTest::newRow("Tavio crooked") << 110.2f << 120.0f << QList<F>{F::TavioMisaligned}
                                       << uint(ULO_ERR_NOT_MOUNTED_ON_TABLE) << false;
        // With PositionError on, the move still answers ULO_OK but misses 150,330, while the next
        // row's 150,130 is met: the fault depends on the target.
        QTest::newRow("missed target") << 150.0f << 330.0f << QList<F>{F::PositionError} << uint(ULO_OK) << false;
        QTest::newRow("other targets still met") << 150.0f << 130.0f << QList<F>{F::PositionError} << uint(ULO_OK)
                                                 << true;
    }

    // Faults are switched on after mount and open so that opening itself is never affected by
    // them.
    void moves()
    {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QList<GantroFault>, faults);
        QFETCH(uint, code);
        QFETCH(bool, withinOneMm);
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, "mount,open");
        for (GantroFault fault : faults)
            table.SetFault(fault, true);
        QString error;
        QCOMPARE(uint(table.SetPosition(x, y, &error)), code);
        float readX = 0, readY = 0;
        // GetPosition must succeed even after a refused or failed move, so the read-back is
        // compared on every row.
        QCOMPARE(table.GetPosition(&readX, &readY, &error), ULO_Result(ULO_OK));
        QCOMPARE(std::fabs(x - readX) < 1.0f && std::fabs(y - readY) < 1.0f, withinOneMm);
    }

    // A mounted but unopened table refuses moves, homing and position reads alike.
    void movesNeedAnOpenTable()
    {
        SimulatedGantro table("gantro", "G-9", "path");
        table.MountTavio();
        QString error;
        QCOMPARE(table.SetPosition(0, 100, &error), ULO_Result(ULO_ERR_DEVICE_NOT_OPEN));
        QCOMPARE(table.MoveHome(&error), ULO_Result(ULO_ERR_DEVICE_NOT_OPEN));
        float x = 10, y = 0;
        QCOMPARE(table.GetPosition(&x, &y, &error), ULO_Result(ULO_ERR_DEVICE_NOT_OPEN));
        // A refused GetPosition leaves its output variables untouched.
        QCOMPARE(x, 10.0f);
    }

    // A move takes as long as its distance at the table's speed, on the clock.
    void movesTakeTheirTime()
    {
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, "mount,open");
        QString error;
        // Runs the clock slowly enough that the move's duration can be measured; the speed is set
        // back before the QVERIFY so that a failure cannot leave later tests slow.
        Kalvex::Clock::SetSpeed(50);
        const qint64 before = Kalvex::Clock::Milliseconds();
        QCOMPARE(table.SetPosition(140.0f, 400.0f, &error), ULO_Result(ULO_OK)); // 500 mm from home
        const qint64 took = Kalvex::Clock::Milliseconds() - before;
        Kalvex::Clock::SetSpeed(5000);
        // A little under 500 mm: the clock sleeps whole real milliseconds.
        QVERIFY2(took >= SimulatedGantro::TravelMs(490.0f, SimulatedGantro::MoveSpeed), qPrintable(QString::number(took)));
        // Pins the speed itself: 120 mm at MoveSpeed take 1000 clock milliseconds.
        QCOMPARE(SimulatedGantro::TravelMs(120.0f, SimulatedGantro::MoveSpeed), qint64(1000));
    }

    // codes lists the results expected from successive Calibrate calls, in order.
    void calibrations_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<QList<GantroFault>>("faults");
        QTest::addColumn<QList<uint>>("codes");
        const uint ok = ULO_OK, offTile = ULO_ERR_NOT_ON_WHITE_TILE;
        QTest::newRow("over the tile") << 110.2f << QList<GantroFault>{} << QList<uint>{ok, ok, ok};
        // At x 100 the head is off the white tile, so the very first calibration fails.
        QTest::newRow("beside the tile") << 100.0f << QList<GantroFault>{} << QList<uint>{offTile};
        QTest::newRow("dirty tile") << 110.2f << QList<GantroFault>{GantroFault::DirtyWhiteTile}
                                    << QList<uint>{uint(ULO_ERR_TABLE_WHITE_TILE_DIRTY)};
        // With CalibrationFails on and SetFailingCalibration(2), only the second attempt fails;
        // the first and third succeed.
        QTest::newRow("second attempt fails") << 110.2f << QList<GantroFault>{GantroFault::CalibrationFails}
                                              << QList<uint>{ok, offTile, ok};
    }

    void calibrations()
    {
        QFETCH(float, x);
        QFETCH(QList<GantroFault>, faults);
        QFETCH(QList<uint>, codes);
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, "mount,open");
        // Set on every row; the "over the tile" row's three successes show that this count alone
        // makes no calibration fail.
        table.SetFailingCalibration(2);
        for (GantroFault fault : faults)
            table.SetFault(fault, true);
        QString error;
        QCOMPARE(table.SetPosition(x, 120.0f, &error), ULO_Result(ULO_OK));
        for (uint code : codes)
            QCOMPARE(uint(table.Calibrate(&error)), code);
    }

    // An opened table without a mounted Tavio answers not-connected to both calibration and scan.
    void unmountedTavioCannotCalibrateOrScan()
    {
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, "open");
        QString error;
        QCOMPARE(table.Calibrate(&error), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        QCOMPARE(table.Scan({0, 240}, {-100, 240}, &error), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
    }

    // The move, scan, homing and white-base storage each leave traces that the options below
    // report.
    void reportsItself()
    {
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, "mount,open");
        QString error;
        QCOMPARE(table.SetPosition(110.2f, 120.0f, &error), ULO_Result(ULO_OK));
        QCOMPARE(table.Scan({0, 240}, {-100, 240}, &error), ULO_Result(ULO_OK));
        QCOMPARE(table.MoveHome(&error), ULO_Result(ULO_OK));
        QCOMPARE(table.StoreWhiteBase({0.9f, 0.91f}, 1700000000, &error), ULO_Result(ULO_OK));

        // Maps an option GetOption does not know to "<unknown>", so that a missing key shows up in
        // the comparison.
        const auto option = [&table](const QString& key) {
            QString value;
            return table.GetOption(key, value) ? value : QStringLiteral("<unknown>");
        };
        QCOMPARE(option("44402"), QString("G-9"));
        QCOMPARE(option("44420"), QString("258"));
        QCOMPARE(option("44101"), QString::number(SimulatedGantro::MoveSpeed));
        QCOMPARE(option("3001"), QString("1700000000"));
        QCOMPARE(option("44423"), QString("1")); // home
        QCOMPARE(option("44424"), QString("2")); // the move and the scan's approach
        QCOMPARE(option("44428"), QString("1")); // the scan
        QCOMPARE(option("44429"), QString("100"));
        QCOMPARE(option("DevicePath"), QString("path"));
        QCOMPARE(option("1006"), QString("0"));
        // A key the table does not know makes GetOption return false.
        QCOMPARE(option("4711"), QString("<unknown>"));
        // StoreWhiteBase's values are kept as given, in order.
        QVERIFY(table.WhiteBase() == (std::vector<float>{0.9f, 0.91f}));
        float x = 0, y = 0;
        QCOMPARE(table.GetPosition(&x, &y, &error), ULO_Result(ULO_OK));
        // MoveHome left the carriage at Home, which the read-back x confirms.
        QCOMPARE(x, SimulatedGantro::Home.x);
    }

    // Each row sets one switch; only the values "0" and "1" and the known switch names are
    // accepted.
    void switches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<uint>("code");
        QTest::newRow("foil on") << "EnableElectrostaticFoil" << "1" << uint(ULO_OK);
        QTest::newRow("hold off") << "HoldPosition" << "0" << uint(ULO_OK);
        QTest::newRow("no such switch") << "Turbo" << "1" << uint(ULO_ERR_INVALID_ARGUMENT);
        QTest::newRow("not a switch value") << "HoldPosition" << "2" << uint(ULO_ERR_INVALID_ARGUMENT);
    }

    void switches()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(uint, code);
        SimulatedGantro table("gantro", "G-9", "path");
        Apply(table, "mount,open");
        QString error;
        QCOMPARE(uint(table.SetOption(key, value, &error)), code);
        QString read;
        // Reads back only after a successful set; after a refusal there is no value to compare.
        if (code == ULO_OK) {
            QVERIFY(table.GetOption(key, read));
            QCOMPARE(read, value);
        }
    }
};

// Generates main(), which creates a QApplication and runs every private slot of GantroTableTest.
QTEST_MAIN(GantroTableTest)
#include "tst_gantro_table.moc"
