// The simulated Dialto as Kalvex sees it through the Dialto library's
// binding: button states in both press modes, events with the instrument's
// identity, what calibrations and measurements need, the raw service calls
// and the cable.

#include "BenchScheduler.h"
#include "Clock.h"
#include "DialtoBench.h"
#include "DialtoLibrary.h"
#include "VirtualBus.h"

#include <QtTest>

#include <atomic>
#include <mutex>

using namespace Kalvex::Bench;
using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

namespace {

// Collects handler calls as "event:identity" strings for later comparison.
struct Events
{
    std::mutex mutex;
    QStringList seen; // "event:identity"

    // May run on a thread other than the test's, so each append is made under the mutex.
    static void DIALTO_CALL Handler(int event, const char* identity, void* context)
    {
        auto* self = static_cast<Events*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->seen << QString("%1:%2").arg(event).arg(identity);
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(seen.size());
    }
};

} // namespace

class DialtoBenchTest : public QObject
{
    Q_OBJECT

private slots:
    // One shared instrument serves every test, so init must reset it.
    void initTestCase()
    {
        dialto = DialtoBench::Instance().Instrument("dialto");
        QVERIFY(dialto);
    }

    // Puts the instrument back into a known state: fast clock, cable in, no faults, button up,
    // dial on calibration and options reset.
    void init()
    {
        Kalvex::Clock::SetSpeed(200);
        VirtualBus::Instance().Plug("dialto");
        for (DialtoFault fault : DialtoFaults().All())
            dialto->SetFault(fault, false);
        dialto->Release();
        dialto->TurnTo(DialPosition::Calibration);
        library().SetOption("Reset", "All");
        // Consumes any press remembered from a previous test, so the first query of the next test
        // reads a fresh state.
        library().GetButtonState();
    }

    void buttonStates_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<QList<int>>("states");
        // Each row lists what two successive queries must return. Held reads pressed twice. An
        // advanced click reads "was pressed" and then up, because the first read clears the
        // remembered press. A normal click reads pressed and then up.
        QTest::newRow("held") << true << "hold" << QList<int>{1000, 1000};
        QTest::newRow("click, advanced") << true << "click" << QList<int>{1002, 1001};
        QTest::newRow("click, normal") << false << "click" << QList<int>{1000, 1001};
        QTest::newRow("up") << false << "" << QList<int>{1001, 1001};
        QTest::newRow("stuck") << true << "stuck" << QList<int>{1000, 1000};
    }
    void buttonStates()
    {
        QFETCH(bool, advanced);
        QFETCH(QString, hands);
        QFETCH(QList<int>, states);
        QCOMPARE(library().SetOption("UseAdvancedButtonPressMode", advanced ? "yes" : "no"), 0);
        if (hands == "hold")
            dialto->Hold();
        else if (hands == "click")
            dialto->Click();
        else if (hands == "stuck")
            dialto->SetFault(DialtoFault::StuckButton, true);
        for (int state : states)
            QCOMPARE(library().GetButtonState(), state);
        // Leaves the button up for the next row; a stuck fault is cleared by init.
        dialto->Release();
    }

    // A person's press (the scenario's "press", the panel's button) lasts
    // a moment: the advanced mode reads it held, then up, never as a click
    // already past.
    void aPersonsPressIsHeldAMoment()
    {
        QCOMPARE(library().SetOption("UseAdvancedButtonPressMode", "yes"), 0);
        const qint64 start = Kalvex::Clock::Milliseconds();
        DialtoBench::Instance().Press(dialto);
        // The read while the button is down also clears the remembered press, so after release the
        // state is plain up, not "was pressed".
        QCOMPARE(library().GetButtonState(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialto->ButtonDown(), 5000);
        // The press must have lasted at least PressMs of clock time.
        QVERIFY(Kalvex::Clock::Milliseconds() - start >= SimulatedDialto::PressMs);
        QCOMPARE(library().GetButtonState(), 1001);
    }

    void eventsCarryTheSerialNumber()
    {
        Events events;
        QCOMPARE(library().RegisterEventHandler(&Events::Handler, &events), 0);
        // From Calibration (1) to Ambient (3) is two dial events; the click adds a button event
        // for down and one for up.
        dialto->TurnTo(DialPosition::Ambient); // two positions on
        dialto->Click();
        QTRY_COMPARE_WITH_TIMEOUT(events.Count(), 4, 5000);
        const QString serial = dialto->Serial();
        QCOMPARE(events.seen, (QStringList{"2:" + serial, "2:" + serial, "1:" + serial, "1:" + serial}));
        // Ambient is position 3, so the code is DIALTO_POSITION_SUBSTRATE + 3.
        QCOMPARE(library().GetDialPosition(), 2003);
        dialto->SetFault(DialtoFault::WrongDial, true);
        // WrongDial wraps 3 to 0, the substrate code.
        QCOMPARE(library().GetDialPosition(), 2000);
        QCOMPARE(library().ReleaseEventHandler(0), 0);
        dialto->Click();
        // Gives a late event time to arrive before checking that none did after the release.
        QTest::qWait(100);
        QCOMPARE(events.Count(), 4);
    }

    void calibrationNeedsModeAndTile()
    {
        // After the reset in init no mode is set.
        QCOMPARE(library().Calibrate(), int(DIALTO_ERR_NO_MEASUREMODE));
        QCOMPARE(library().SetOption("MeasurementMode", "SingleReflectance"), 0);
        dialto->TurnTo(DialPosition::Projector);
        QCOMPARE(library().Calibrate(), int(DIALTO_ERR_NO_SUBSTRATE_WHITE));
        QCOMPARE(library().GetOption("LastErrorText"), QString("the dial is not on the calibration position"));
        dialto->TurnTo(DialPosition::Calibration);
        QCOMPARE(library().Calibrate(), 0);
        // On the dial's own tile only when the position is ignored.
        QCOMPARE(library().TriggerMeasurement(), int(DIALTO_ERR_WRONG_SENSOR_POSITION));
        QCOMPARE(library().SetOption("IgnoreSensorPosition", "yes"), 0);
        QCOMPARE(library().TriggerMeasurement(), 0);
        float lab[3] = {};
        QCOMPARE(library().GetResult(lab, 0), 0);
        // The tile's L is 94.62, with spot noise of 0.015.
        QVERIFY(lab[0] > 94 && lab[0] < 95.5);
    }

    void countedScan()
    {
        // A scanning measurement uses the single reflectance calibration, so that mode is
        // calibrated first.
        library().SetOption("MeasurementMode", "SingleReflectance");
        library().Calibrate();
        library().SetOption("MeasurementMode", "ScanningReflectance");
        // The dial stays on calibration from init, so the position must be ignored.
        library().SetOption("IgnoreSensorPosition", "yes");
        library().SetOption("MeasurementCountedScanCount", "300");
        QCOMPARE(library().TriggerMeasurement(), 0);
        QCOMPARE(library().GetSampleCount(), 300);
        dialto->SetFault(DialtoFault::ShortScan, true);
        QCOMPARE(library().TriggerMeasurement(), 0);
        // ShortScan delivers one fewer sample: 300 − 1.
        QCOMPARE(library().GetSampleCount(), 299);
    }

    void rawScansNeedRawAccess()
    {
        std::vector<int32_t> data(2 * DIALTO_RAW_SCAN_VALUES);
        int32_t* buffers[2] = {data.data(), data.data() + DIALTO_RAW_SCAN_VALUES};
        int32_t delivered = 2;
        DialtoRawScanBlock scans{};
        scans.ticks = 4000;
        scans.scansAsked = 2;
        scans.scanCount = &delivered;
        scans.buffers = buffers;
        // Raw scans are refused until raw access is switched on.
        QCOMPARE(library().Private(DIALTO_PRIVATE_RAW_SCANS, &scans), int(DIALTO_ERR_NOT_READY));
        DialtoRawAccessBlock on{0, 1};
        QCOMPARE(library().Private(DIALTO_PRIVATE_RAW_ACCESS, &on), 0);
        QCOMPARE(library().Private(DIALTO_PRIVATE_RAW_SCANS, &scans), 0);
        QCOMPARE(delivered, 2);
        // Slot 136 of the first scan carries the lamp reading, which is around 1850 when lit and
        // never zero here.
        QVERIFY(data[136] > 0);
        DialtoRawAccessBlock off{0, 0};
        library().Private(DIALTO_PRIVATE_RAW_ACCESS, &off);
    }

    void cableComesOutAtTheNextStep()
    {
        dialto->SetFault(DialtoFault::Disconnect, true);
        // The pending fault does not affect a status query; it fires at the next wait, calibration
        // or measurement.
        QCOMPARE(library().GetConnectionStatus(), 0);
        library().SetOption("MeasurementMode", "SingleEmission");
        QCOMPARE(library().Calibrate(), int(DIALTO_ERR_NOT_CONNECTED));
        QTRY_COMPARE_WITH_TIMEOUT(library().GetConnectionStatus(), int(DIALTO_ERR_NOT_CONNECTED), 5000);
        QCOMPARE(library().GetButtonState(), int(DIALTO_ERR_NOT_CONNECTED));
        // Firing cleared the fault, so it acts only once.
        QVERIFY(!dialto->HasFault(DialtoFault::Disconnect)); // once
        VirtualBus::Instance().Plug("dialto");
        QCOMPARE(library().GetConnectionStatus(), 0);
    }

    // A person's press keeps the button down for 150 ms of clock time: the
    // look scheduled with the release, on the same clock, sees it in order.
    void aPressLastsAFingersMoment_data()
    {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("down");
        QTest::newRow("a moment later") << qint64(20) << true;
        QTest::newRow("just before the finger lifts") << qint64(140) << true;
        QTest::newRow("just after") << qint64(160) << false;
    }
    void aPressLastsAFingersMoment()
    {
        QFETCH(qint64, afterMs);
        QFETCH(bool, down);
        auto seen = std::make_shared<std::atomic<int>>(-1);
        // At speed 1 the release and the look run in clock order at their scheduled times.
        Kalvex::Clock::SetSpeed(1); // the two are scheduled at one clock time
        DialtoBench::Instance().Press(dialto);
        // seen is shared, so the lambda writes to storage that outlives this call; −1 means the
        // look has not run yet.
        DialtoBench::Instance().Actions().Schedule(afterMs, [this, seen] { *seen = dialto->ButtonDown(); });
        QTRY_VERIFY_WITH_TIMEOUT(*seen != -1, 5000);
        QCOMPARE(*seen == 1, down);
        QTRY_VERIFY_WITH_TIMEOUT(!dialto->ButtonDown(), 5000);
    }

    // The instrument stops working when its cable comes out: the call under
    // way answers "not connected" at once, not a success after the fact.
    void workEndsWithTheCable_data()
    {
        QTest::addColumn<bool>("measure");
        QTest::addColumn<qint64>("workMs");
        QTest::newRow("calibration") << false << SimulatedDialto::CalibrationMs;
        QTest::newRow("measurement") << true << SimulatedDialto::MeasurementMs;
    }
    void workEndsWithTheCable()
    {
        QFETCH(bool, measure);
        QFETCH(qint64, workMs);
        QCOMPARE(library().SetOption("MeasurementMode", "SingleEmission"), 0);
        QCOMPARE(library().SetOption("IgnoreSensorPosition", "yes"), 0);
        QCOMPARE(library().Calibrate(), 0);
        // At real time, so that the cable surely comes out during the work.
        Kalvex::Clock::SetSpeed(1);
        // The unplug comes at a quarter of the work: 200 ms into a calibration or 30 ms into a
        // measurement.
        DialtoBench::Instance().Actions().Schedule(workMs / 4, [] { VirtualBus::Instance().Unplug("dialto"); });
        QCOMPARE(measure ? library().TriggerMeasurement() : library().Calibrate(), int(DIALTO_ERR_NOT_CONNECTED));
    }

private:
    static DialtoLibrary& library() { return DialtoLibrary::Instance(); }
    std::shared_ptr<SimulatedDialto> dialto;
};

QTEST_MAIN(DialtoBenchTest)
#include "tst_dialto_bench.moc"
