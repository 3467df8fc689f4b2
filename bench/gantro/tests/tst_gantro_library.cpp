// The simulated Gantro behind the stand-in library: one handle for the
// table and its Tavio, the connection status that the bench and the
// program's calls leave, moves and their faults, the table's globals and
// the events of plugging and mounting.

#include "GantroBench.h"
#include "GantroHands.h"
#include "StandInFixture.h"
#include "UloStandIn.h"

#include <QElapsedTimer>

#include <cmath>
#include <future>

using namespace TavioTesting;

// Registers GantroFault with Qt's meta-type system so that moves_data can use QList<GantroFault>
// as a data column.
Q_DECLARE_METATYPE(Kalvex::Bench::GantroFault)

namespace {

// The table's handle: the one whose "ULOT_DevicePath" is the Gantro's path.
ULO_Handle TableHandle()
{
    // Looks for the table among all devices the library lists, matching each handle's
    // "ULOT_DevicePath" against the bench path of "gantro".
    UloLibrary& ulo = UloLibrary::Instance();
    const ULO_Handle* handles = nullptr;
    uint32_t count = 0;
    ulo.GetDevices(&handles, &count);
    // GetDevices's result is not checked: if it fills nothing, count stays 0, the loop is empty
    // and 0 comes back.
    const std::vector<ULO_Handle> all(handles, handles + count);
    // 0 means no match, which oneHandleForTableAndTavio rejects. If several handles matched, the
    // last one found would win.
    ULO_Handle table = 0;
    for (ULO_Handle handle : all) {
        if (Option(handle, "ULOT_DevicePath") == Path("gantro"))
            table = handle;
    }
    // A caller compares this with HandleOf("gantro") to show that enumeration and the bench agree
    // on one handle.
    return table;
}

// Bench actions and library calls on the table, in order.
void Apply(const QString& actions)
{
    // Actions are comma-separated; SkipEmptyParts makes "" do nothing, which is how the "table
    // with Tavio" row keeps the state init left.
    VirtualBus& bus = VirtualBus::Instance();
    UloLibrary& ulo = UloLibrary::Instance();
    // The handle is looked up once. "open" and "close" use it and ignore the library's result,
    // while the bench steps go through the bus by name and must succeed.
    const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
    // Order matters: "open,unplug" leaves a stale open session, while "unplug,open" would only try
    // to open a table that is gone.
    for (const QString& action : actions.split(',', Qt::SkipEmptyParts)) {
        if (action == "dismount")
            QVERIFY(bus.Dismount("mounted"));
        else if (action == "mount")
            QVERIFY(bus.Mount("mounted", "gantro"));
        else if (action == "unplug")
            QVERIFY(bus.Unplug("gantro"));
        else if (action == "plug")
            QVERIFY(bus.Plug("gantro"));
        else if (action == "open")
            ulo.OpenDevice(table);
        else if (action == "close")
            ulo.CloseDevice(table);
        else
            QFAIL(qPrintable("unknown action " + action));
    }
}

} // namespace

class GantroLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before all tests. It fails at once if the library cannot load its table part, and
    // registers the table extensions before any row uses them.
    void initTestCase()
    {
        LoadBench();
        QVERIFY2(UloLibrary::Instance().GantroLoaded(), "libGantro.so is not beside the test");
        QCOMPARE(UloLibrary::Instance().RegisterTableExtensions(), ULO_Result(ULO_OK));
    }

    // Runs before every test function and data row. It plugs both instruments and mounts the Tavio
    // only when it sits on no table, undoing a dismount or unplug left by the previous row.
    void init()
    {
        VirtualBus::Instance().Plug("gantro");
        VirtualBus::Instance().Plug("mounted");
        if (VirtualBus::Instance().Instrument("mounted")->table.isEmpty())
            QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        GantroBench::Instance().ClearFaults();
        ResetBench();
        // A fast clock so moves finish quickly; tests that slow it down to catch a move in
        // progress set it back to 5000.
        Kalvex::Clock::SetSpeed(5000);
    }

    // One handle answers for both devices: unprefixed options such as "DevicePath" come from the
    // mounted Tavio ("mounted"), while "ULOT_" options come from the table.
    void oneHandleForTableAndTavio()
    {
        const ULO_Handle table = TableHandle();
        QVERIFY(table != 0);
        QCOMPARE(table, UloStandIn::Instance().HandleOf("gantro"));
        QCOMPARE(Option(table, "DevicePath"), Path("mounted"));
        QCOMPARE(Option(table, "ULOT_44402"), QString("G-9"));
        QCOMPARE(Option(table, "ULOT_44420"), QString("258"));
        // Without its Tavio the table still answers for itself.
        Apply("dismount");
        QCOMPARE(Option(table, "ULOT_DevicePath"), Path("gantro"));
        QCOMPARE(Option(table, "DevicePath"), QString("<failed>"));
    }

    // Expected statuses are sums of ConnectionBit values: 5 = TablePresent 4 + SpectroPresent 1;
    // 15 = all four bits; 12 = 4 + TableOpen 8; 13 = 1 + 4 + 8.
    void connectionStatus_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<uint>("status");
        QTest::newRow("table with Tavio") << "" << 5u;
        QTest::newRow("table alone") << "dismount" << 4u;
        QTest::newRow("both open") << "open" << 15u;
        QTest::newRow("table open alone") << "dismount,open" << 12u;
        // Mounting after the open makes the Tavio present but leaves it unopened, since Open only
        // opens a Tavio that is already mounted; hence 13 and not 15.
        QTest::newRow("Tavio mounted after opening") << "dismount,open,mount" << 13u;
        QTest::newRow("closed") << "open,close" << 5u;
        QTest::newRow("unplugged") << "unplug" << 0u;
        // Unplugging removes both devices from the bus, but the open table session stays as a
        // stale handle, leaving only TableOpen 8.
        QTest::newRow("unplugged while open") << "open,unplug" << 8u;
        // Closing the stale session before plugging back brings the status back to the plain 5.
        QTest::newRow("back after unplugging") << "open,unplug,close,plug" << 5u;
    }

    void connectionStatus()
    {
        QFETCH(QString, actions);
        QFETCH(uint, status);
        // Every row starts from init's state: both devices plugged, the Tavio mounted and nothing
        // open.
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        Apply(actions);
        QCOMPARE(UloLibrary::Instance().GetConnectionStatus(table), status);
    }

    // 44016 names a Tavio; 44015 then answers the table that carries it.
    void pairingGlobals()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        // Naming the mounted Tavio in 44016 makes 44015 report the table that carries it. A Tavio
        // on no table ("tavio-e") makes it report an empty string.
        QCOMPARE(ulo.SetGlobalOption("ULOT_44016", Path("mounted").toUtf8().constData()), ULO_Result(ULO_OK));
        QCOMPARE(GlobalOption("ULOT_44015"), Path("gantro"));
        QCOMPARE(ulo.SetGlobalOption("ULOT_44016", Path("tavio-e").toUtf8().constData()), ULO_Result(ULO_OK));
        QCOMPARE(GlobalOption("ULOT_44015"), QString());
        // 44022 accepts "1" and reads it back, but rejects "yes" with an invalid-argument code.
        QCOMPARE(ulo.SetGlobalOption("ULOT_44022", "1"), ULO_Result(ULO_OK));
        QCOMPARE(GlobalOption("ULOT_44022"), QString("1"));
        QCOMPARE(ulo.SetGlobalOption("ULOT_44022", "yes"), ULO_Result(ULO_ERR_INVALID_ARGUMENT));
    }

    void moves_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QList<GantroFault>>("faults");
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("reached");
        using F = GantroFault;
        QTest::newRow("reached") << "open" << QList<F>{} << uint(ULO_OK) << true;
        // Without "open" the table stays closed after the preparation in moves, so the move is
        // refused.
        QTest::newRow("not open") << "" << QList<F>{} << uint(ULO_ERR_DEVICE_NOT_OPEN) << false;
        QTest::newRow("object on the table") << "open" << QList<F>{F::ObjectOnTable}
                                             << uint(ULO_ERR_POSITION_NOT_REACHED) << false;
        QTest::newRow("Tavio crooked") << "open" << QList<F>{F::TavioMisaligned}
                                       << uint(ULO_ERR_NOT_MOUNTED_ON_TABLE) << false;
        // The unplug comes after the open, so the handle is still open but stale, and the move
        // reports that the device is not connected.
        QTest::newRow("table gone") << "open,unplug" << QList<F>{} << uint(ULO_ERR_DEVICE_NOT_CONNECTED) << false;
    }

    void moves()
    {
        QFETCH(QString, actions);
        QFETCH(QList<GantroFault>, faults);
        QFETCH(uint, code);
        QFETCH(bool, reached);
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        // Every row starts with the carriage at home and the table closed; the row's own actions
        // then decide whether the table is open for the move.
        Apply("open");
        ulo.MoveToHomePosition(table);
        ulo.CloseDevice(table);
        Apply(actions);
        for (GantroFault fault : faults)
            GantroBench::Instance().Table("gantro")->SetFault(fault, true);
        // The target is WhiteTile's centre, so a reached move leaves the carriage there.
        QCOMPARE(uint(ulo.SetPosition(table, 110.2f, 120.0f)), code);
        // A failed move must also leave its code in the library's global "LastErrorNumber".
        if (code != ULO_OK)
            QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(code));
        // x starts 100 mm from the target, so a GetPosition that fills nothing cannot pass as
        // reached.
        float x = 10.0f, y = 0.0f;
        const bool read = ulo.GetPosition(table, &x, &y) == ULO_OK;
        // Reached means GetPosition succeeded and both axes lie within 1 mm of the target.
        QCOMPARE(read && std::fabs(x - 110.2f) < 1.0f && std::fabs(y - 120.0f) < 1.0f, reached);
    }

    // The table decides where its Tavio calibrates: over its white tile only.
    void calibrationOnTheTable()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        Apply("open");
        QCOMPARE(ulo.MoveToHomePosition(table), ULO_Result(ULO_OK));
        QCOMPARE(ulo.SetOption(table, "MeasurementMode", "ReflectanceSpot"), ULO_Result(ULO_OK));
        // The carriage is at Home (-160, 0), away from the white tile, so the table refuses the
        // calibration.
        QCOMPARE(ulo.Calibrate(table), ULO_Result(ULO_ERR_NOT_ON_WHITE_TILE)); // at home
        QCOMPARE(ulo.SetPosition(table, 110.2f, 120.0f), ULO_Result(ULO_OK));
        QCOMPARE(ulo.Calibrate(table), ULO_Result(ULO_OK));
        QCOMPARE(ulo.TriggerMeasurement(table), ULO_Result(ULO_OK));
        // A dirty tile fails the calibration even though the carriage stands over it.
        GantroBench::Instance().Table("gantro")->SetFault(GantroFault::DirtyWhiteTile, true);
        QCOMPARE(ulo.Calibrate(table), ULO_Result(ULO_ERR_TABLE_WHITE_TILE_DIRTY));
        QCOMPARE(ulo.SetOption(table, "ULOT_EnableElectrostaticFoil", "1"), ULO_Result(ULO_OK));
        QCOMPARE(ulo.Scan(table, 0.0f, 240.0f, -100.0f, 240.0f), ULO_Result(ULO_OK));
        // 44423 counts home moves: one more MoveToHomePosition must raise it by exactly 1.
        const int homeMoves = Option(table, "ULOT_44423").toInt();
        QCOMPARE(ulo.MoveToHomePosition(table), ULO_Result(ULO_OK));
        QCOMPARE(Option(table, "ULOT_44423").toInt(), homeMoves + 1);
        // The block's first word holds its own size; command 99 is unknown, so it is refused with
        // an invalid-argument code.
        uint32_t block[4] = {sizeof(block), 0, 0, 0};
        QCOMPARE(ulo.TablePrivate(table, 99, block), ULO_Result(ULO_ERR_INVALID_ARGUMENT));
    }

    // Nothing stops a move under way but its end: the table knows no
    // private command besides storing a white base, and an unknown one
    // leaves the move alone.
    void noCommandStopsAMove()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        Apply("open");
        QCOMPARE(ulo.SetPosition(table, 110.2f, 120.0f), ULO_Result(ULO_OK));

        // The slow clock stretches the move, so the private command 50 ms later arrives while the
        // carriage is still travelling.
        Kalvex::Clock::SetSpeed(10); // the next move takes about 250 ms
        auto move = std::async(std::launch::async, [&] { return ulo.SetPosition(table, -140.0f, 330.0f); });
        QTest::qSleep(50);
        uint32_t block[4] = {sizeof(uint32_t), 0, 0, 0};
        // Command 2 with a one-word block is refused, and the move already under way still ends
        // with ULO_OK at its target.
        QCOMPARE(ulo.TablePrivate(table, 2, block), ULO_Result(ULO_ERR_INVALID_ARGUMENT));
        QCOMPARE(move.get(), ULO_Result(ULO_OK));
        // The normal speed comes back before the position is read, so later steps do not crawl.
        Kalvex::Clock::SetSpeed(5000);
        float x = 0;
        float y = 0;
        QCOMPARE(ulo.GetPosition(table, &x, &y), ULO_Result(ULO_OK));
        QVERIFY2(std::fabs(x + 140.0f) < 1.0f && std::fabs(y - 330.0f) < 1.0f,
                 qPrintable(QString("%1, %2").arg(x).arg(y)));
    }

    // The carriage does not notice a Tavio pulled out during a scan, the
    // library does: the scan answers 12.
    void tavioLeavingDuringAScan()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        Apply("open");
        // Moving to the scan's start first makes the scan itself the only travel the unplug can
        // interrupt.
        QCOMPARE(ulo.SetPosition(table, 0.0f, 240.0f), ULO_Result(ULO_OK));
        Kalvex::Clock::SetSpeed(10); // the scan takes about 250 ms
        auto scan = std::async(std::launch::async, [&] {
            const ULO_Result code = ulo.Scan(table, 0.0f, 240.0f, -100.0f, 240.0f);
            // LastErrorText is read on the scanning thread right after Scan returns, before the
            // main thread makes any other call.
            return QString::number(code) + " " + GlobalOption("LastErrorText");
        });
        QTest::qSleep(80);
        // Only the Tavio ("mounted") is unplugged; the table stays on the bus.
        QVERIFY(VirtualBus::Instance().Unplug("mounted"));
        // The text names the table as "Gantro G-9", the same identity that option 44402 reports.
        QCOMPARE(scan.get(), QString("12 The Tavio left Gantro G-9 during the scan"));
        Kalvex::Clock::SetSpeed(5000);
    }

    // A Tavio that left the table takes its session along: every call on
    // the table's handle that needs the instrument answers 12, also once
    // it is back until the table is opened again; the table's own moves
    // still work.
    void callsAfterTheTavioLeft_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("cameBack");
        QTest::addColumn<uint>("code");
        // Each call is tried twice: with the Tavio still gone, and after it is plugged back. Only
        // the table's own move succeeds in both cases.
        for (bool back : {false, true}) {
            const char* when = back ? "back: " : "gone: ";
            QTest::newRow(qPrintable(QString(when) + "mode")) << "mode" << back << uint(ULO_ERR_DEVICE_NOT_CONNECTED);
            QTest::newRow(qPrintable(QString(when) + "calibrate")) << "calibrate" << back << uint(ULO_ERR_DEVICE_NOT_CONNECTED);
            QTest::newRow(qPrintable(QString(when) + "measure")) << "measure" << back << uint(ULO_ERR_DEVICE_NOT_CONNECTED);
            QTest::newRow(qPrintable(QString(when) + "colour")) << "colour" << back << uint(ULO_ERR_DEVICE_NOT_CONNECTED);
            QTest::newRow(qPrintable(QString(when) + "scan")) << "scan" << back << uint(ULO_ERR_DEVICE_NOT_CONNECTED);
            QTest::newRow(qPrintable(QString(when) + "move")) << "move" << back << uint(ULO_OK);
        }
    }

    void callsAfterTheTavioLeft()
    {
        QFETCH(QString, call);
        QFETCH(bool, cameBack);
        QFETCH(uint, code);
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        // A full working session (open, mode, carriage on the white tile, calibration) comes
        // first, so any later refusal is caused by the Tavio leaving.
        Apply("open");
        QCOMPARE(ulo.SetOption(table, "MeasurementMode", "ReflectanceSpot"), ULO_Result(ULO_OK));
        QCOMPARE(ulo.SetPosition(table, 110.2f, 120.0f), ULO_Result(ULO_OK));
        QCOMPARE(ulo.Calibrate(table), ULO_Result(ULO_OK));
        QVERIFY(VirtualBus::Instance().Unplug("mounted"));
        // Plugging the Tavio back does not restore its session; the expected codes are the same as
        // while it is gone.
        if (cameBack)
            QVERIFY(VirtualBus::Instance().Plug("mounted"));
        ULO_Result result = ULO_OK;
        float values[ULO_MAX_SPECTRUM_VALUES] = {};
        if (call == "mode")
            result = ulo.SetOption(table, "MeasurementMode", "ReflectanceSpot");
        else if (call == "calibrate")
            result = ulo.Calibrate(table);
        else if (call == "measure")
            result = ulo.TriggerMeasurement(table);
        else if (call == "colour")
            result = ulo.GetTriStimulus(table, values, 0);
        else if (call == "scan")
            result = ulo.Scan(table, 0.0f, 240.0f, -100.0f, 240.0f);
        else if (call == "move")
            result = ulo.SetPosition(table, 150.0f, 130.0f);
        QCOMPARE(uint(result), code);
        if (code != ULO_OK)
            QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(code));
        // The Tavio is plugged again in every row, and the result is ignored because it is already
        // on the bus in the "back" rows.
        VirtualBus::Instance().Plug("mounted");
        // Opened again, the table has the Tavio on it once more.
        Apply("close,open");
        QCOMPARE(ulo.SetOption(table, "MeasurementMode", "ReflectanceSpot"), ULO_Result(ULO_OK));
    }

    // Without mains the table leaves its hub while the Tavio stays: an open
    // table shows 9, a closed one 1, and the table's handle answers again
    // with power back.
    void mainsPower()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        EventRecorder recorder;
        recorder.Register();
        // The mark is taken before the power cut, so WaitFor only looks at events that came after
        // it; the same mark serves both waits.
        const size_t mark = recorder.Mark();
        QVERIFY(GantroBench::Instance().SetPower("gantro", false));
        QVERIFY(recorder.WaitFor(table, 4114, mark));
        // 1 = SpectroPresent alone: the Tavio stays on the hub while the unpowered table is gone
        // and closed.
        QCOMPARE(ulo.GetConnectionStatus(table), 1u);
        QCOMPARE(ulo.OpenDevice(table), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        QVERIFY(GantroBench::Instance().SetPower("gantro", true));
        QVERIFY(recorder.WaitFor(table, 4113, mark));
        Apply("open");
        QVERIFY(GantroBench::Instance().SetPower("gantro", false));
        // 9 = SpectroPresent 1 + TableOpen 8: the open table session is stale and the Tavio no
        // longer counts as open.
        QCOMPARE(ulo.GetConnectionStatus(table), 9u);
        QCOMPARE(ulo.MoveToHomePosition(table), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        QVERIFY(GantroBench::Instance().SetPower("gantro", true));
        // With power back, 13 = 1 + 4 + 8: the table is present again and still open, but the
        // Tavio is not reopened.
        QCOMPARE(ulo.GetConnectionStatus(table), 13u);
    }

    // The Tavio's own handle names the table that carries it.
    void tavioHandleNamesItsTable()
    {
        const ULO_Handle tavio = UloStandIn::Instance().HandleOf("mounted");
        // The Tavio's "ULOT_DevicePath" names the table carrying it; table-only options such as
        // 44420 fail on the Tavio's handle.
        QCOMPARE(Option(tavio, "ULOT_DevicePath"), Path("gantro"));
        QCOMPARE(Option(tavio, "ULOT_44420"), QString("<failed>"));
        Apply("dismount");
        QCOMPARE(Option(tavio, "ULOT_DevicePath"), QString("<failed>"));
    }

    // The operator's hands mount the Tavio last taken off a table the
    // program opened and listens to; nothing while they are off.
    void operatorMountsWhenTheProgramListens()
    {
        GantroHands& hands = GantroHands::Instance();
        // A reaction time of zero lets the hands mount without delay. Both settings are restored
        // at the end, because GantroHands is shared across tests.
        hands.SetReactionTime(0);
        Apply("dismount,open");
        {
            // With the hands disabled, a listener and 50 ms of waiting still leave the table
            // empty.
            EventRecorder recorder;
            recorder.Register();
            QTest::qWait(50);
            QVERIFY(GantroBench::Instance().MountedTavio("gantro").isEmpty());
        }
        hands.SetEnabled(true);
        {
            EventRecorder recorder;
            // The mark comes before Register, so the event wait covers everything delivered once
            // listening starts.
            const size_t mark = recorder.Mark();
            recorder.Register();
            QTRY_VERIFY_WITH_TIMEOUT(GantroBench::Instance().MountedTavio("gantro") == "mounted", EventTimeoutMs);
            QVERIFY(recorder.WaitFor(UloStandIn::Instance().HandleOf("gantro"), 17, mark));
            // The hands must have settled before they are disabled again, so that nothing they
            // started carries into the next test.
            QTRY_VERIFY_WITH_TIMEOUT(hands.Settled(), EventTimeoutMs);
        }
        hands.SetEnabled(false);
        hands.SetReactionTime(GantroHands::DefaultReactionMs);
    }

    void events_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QList<uint>>("codes");
        QTest::newRow("Tavio taken off") << "dismount" << QList<uint>{18};
        QTest::newRow("Tavio put back") << "dismount,mount" << QList<uint>{18, 17};
        QTest::newRow("table unplugged") << "unplug" << QList<uint>{18, 4114};
        QTest::newRow("table plugged back") << "unplug,plug" << QList<uint>{18, 4114, 4113, 17};
    }

    void events()
    {
        QFETCH(QString, actions);
        QFETCH(QList<uint>, codes);
        const ULO_Handle table = UloStandIn::Instance().HandleOf("gantro");
        EventRecorder recorder;
        recorder.Register();
        // Only events recorded after the mark and on the table's handle are compared.
        const size_t mark = recorder.Mark();
        Apply(actions);
        // Waiting for the last expected code means the earlier ones have already arrived, assuming
        // the events arrive in order.
        QVERIFY(recorder.WaitFor(table, codes.last(), mark));
        QList<uint> seen;
        const auto all = recorder.Events();
        for (size_t i = mark; i < all.size(); ++i) {
            if (all[i].handle == table)
                seen << all[i].code;
        }
        // The whole list must match, so a missing, extra or reordered event fails the row.
        QCOMPARE(seen, codes);
    }
};

// Generates main(), which creates a QApplication and runs every private slot of the test class in
// order.
QTEST_MAIN(GantroLibraryTest)
#include "tst_gantro_library.moc"
