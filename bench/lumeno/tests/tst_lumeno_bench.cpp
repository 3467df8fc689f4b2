// The simulated Lumeno behind the stand-in toolkit: what it answers follows
// from where it is, what the screen shows under it and what the program did.

#include "Clock.h"
#include "DeviceTypes.h"
#include "LumenoBench.h"
#include "LumenoControls.h"
#include "LumenoToolkit.h"
#include "PanelResponse.h"
#include "VirtualBus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Kalvex::Bench;
using Ombrix::DeviceDriver::Lumeno::LumenoToolkit;

// Lets LumenoPlacement travel in QTest data columns, as darkCalibration_data needs.
Q_DECLARE_METATYPE(LumenoPlacement)

namespace {

// Builds a bus entry of the Lumeno type. Its revision decides the model as SimulatedLumeno reads
// it, so "1.0" is first-version, "2.1" second-version and "2.0 Solo" the light edition.
VirtualInstrument Make(const char* id, const char* serial, const char* revision)
{
    VirtualInstrument instrument;
    instrument.id = id;
    instrument.deviceType = DeviceTypes::Lumeno;
    instrument.serial = serial;
    instrument.revision = revision;
    return instrument;
}

LumenoToolkit& Toolkit()
{
    return LumenoToolkit::Instance();
}

int OpenWith(const char* code, QByteArray* version = nullptr)
{
    char buffer[VRN_VERSION_SIZE] = {};
    Toolkit().SetVendorProduct(0x0971, 0x2003);
    const int status = Toolkit().OpenUSBChromaPW(buffer, code);
    if (version)
        *version = QByteArray(buffer, VRN_VERSION_SIZE);
    return status;
}

struct Reading
{
    int status = 0;
    double Y = 0, x = 0, y = 0;
};

Reading Measure()
{
    double Yxy[3] = {0, 0, 0};
    Reading reading;
    reading.status = Toolkit().AutoMeasureYxy(1, Yxy);
    reading.Y = Yxy[0];
    reading.x = Yxy[1];
    reading.y = Yxy[2];
    return reading;
}

} // namespace

// Tests unplug v1 to reach v2, and both v1 and v2 to reach solo, because the toolkit opens the
// first present instrument in the order the bus was loaded.
class TestLumenoBench : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> screen;

    // Shows a colour and, unless told not to, lets the panel settle, as the
    // program does before it measures.
    void Show(const QColor& colour, bool settle = true)
    {
        QPalette palette = screen->palette();
        palette.setColor(QPalette::Window, colour);
        screen->setPalette(palette);
        // repaint paints at once, so the new colour can be read right after; the settle wait runs
        // on the bench clock.
        screen->repaint();
        if (settle)
            Kalvex::Clock::Sleep(PanelResponse::ResponseMs);
    }
    std::shared_ptr<SimulatedLumeno> Lumeno(const char* id)
    {
        return LumenoBench::Instance().Instrument(id);
    }
    void HangOnScreen(const char* id)
    {
        // The middle of the test window in global coordinates, so the instrument then sees the
        // window's colour.
        Lumeno(id)->HangOnScreenAt(screen->mapToGlobal(screen->rect().center()));
    }

private slots:
    void initTestCase()
    {
        // The bench clock runs fast so that settle waits and call durations cost little real time;
        // panelSettles alone drops to real time.
        Kalvex::Clock::SetSpeed(1000);
        screen = std::make_unique<QWidget>();
        screen->setAutoFillBackground(true);
        screen->setGeometry(100, 100, 300, 200);
        screen->show();
        // Exposure is awaited so the window is really on screen before any instrument looks at it.
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QVERIFY2(Toolkit().Loaded(), qPrintable(Toolkit().ErrorText()));
    }

    void init()
    {
        // Ends any session left by the previous test before the bus is reloaded, so each test
        // starts with nothing open.
        Toolkit().CloseCalibrator();
        QString error;
        QVERIFY2(VirtualBus::Instance().Load({Make("v1", "LUM-20114", "1.0"), Make("v2", "LUM-31007", "2.1"),
                                              Make("solo", "LUM-40001", "2.0 Solo")}, &error),
                 qPrintable(error));
        // Every instrument is replugged, freed of all faults and laid loose, undoing what earlier
        // tests changed; the screen goes back to white.
        for (const auto& lumeno : LumenoBench::Instance().Instruments()) {
            VirtualBus::Instance().Plug(lumeno->Id());
            for (LumenoFault fault : LumenoFaults().All())
                lumeno->SetFault(fault, false);
            lumeno->Place(LumenoPlacement::Loose);
        }
        Show(Qt::white);
    }

    // The toolkit opens the first Lumeno present; each edition knows one code.
    void accessCodes_data()
    {
        // Each row gives the expected status of opening first with "KoPd" and then with "Hoze".
        // The second open finds the same first present instrument again, so it answers for that
        // instrument's edition.
        QTest::addColumn<QStringList>("unplugged");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("light");
        QTest::newRow("standard edition") << QStringList() << false << int(VRN_OK) << int(VRN_ERR_ACCESS_DENIED);
        QTest::newRow("light edition") << QStringList{"v1", "v2"} << false << int(VRN_ERR_ACCESS_DENIED) << int(VRN_OK);
        QTest::newRow("codes refused") << QStringList() << true << int(VRN_ERR_ACCESS_DENIED)
                                       << int(VRN_ERR_ACCESS_DENIED);
        // With every instrument unplugged, no device answers either code.
        QTest::newRow("none present") << QStringList{"v1", "v2", "solo"} << false << int(VRN_ERR_NO_DEVICE)
                                      << int(VRN_ERR_NO_DEVICE);
    }
    void accessCodes()
    {
        QFETCH(QStringList, unplugged);
        QFETCH(bool, refused);
        for (const QString& id : unplugged)
            VirtualBus::Instance().Unplug(id);
        // AccessRefused on every instrument makes even the matching code fail.
        for (const auto& lumeno : LumenoBench::Instance().Instruments())
            lumeno->SetFault(LumenoFault::AccessRefused, refused);
        QFETCH(int, standard);
        QFETCH(int, light);
        QCOMPARE(OpenWith("KoPd"), standard);
        QCOMPARE(OpenWith("Hoze"), light);
    }

    void identity()
    {
        QByteArray version;
        QCOMPARE(OpenWith("KoPd", &version), int(VRN_OK));
        // The version comes as text padded with zeros. The serial number is the digits of
        // "LUM-20114", and the path is the bus's own, carrying the vendor and product that
        // OpenWith set.
        QCOMPARE(version, QByteArray("1.07\0\0\0\0", 8));
        QCOMPARE(Toolkit().GetCalibratorSerialNumber(), 20114);
        char path[VRN_DEVICE_PATH_SIZE] = {};
        QCOMPARE(Toolkit().GetDevicePath(path, sizeof path), int(VRN_OK));
        QCOMPARE(QString(path), QString::fromStdString(VirtualBus::Instance().Instrument("v1")->path));
        QVERIFY(QString(path).contains("vid_0971&pid_2003"));
        // v1 is first-version, so it does not claim the second-version function.
        QCOMPARE(Toolkit().SupportsFunction(VRN_FUNCTION_VERSION_2), 0);
        char revision[VRN_TOOLKIT_REV_SIZE] = {};
        Toolkit().GetToolkitRev(revision);
        QVERIFY(!QString(revision).isEmpty());
    }

    // A first-version Lumeno calibrates its dark current, and only in the dark.
    void darkCalibration_data()
    {
        QTest::addColumn<LumenoPlacement>("where");
        QTest::addColumn<bool>("whiteScreen");
        QTest::addColumn<int>("calibration");
        QTest::addColumn<int>("measurement");
        QTest::newRow("on a plan surface") << LumenoPlacement::Covered << true << int(VRN_OK) << int(VRN_OK);
        QTest::newRow("loose") << LumenoPlacement::Loose << true << int(VRN_ERR_LIGHT_ON_SENSOR)
                               << int(VRN_ERR_NOT_CALIBRATED);
        QTest::newRow("on the white screen") << LumenoPlacement::Screen << true << int(VRN_ERR_LIGHT_ON_SENSOR)
                                             << int(VRN_ERR_NOT_CALIBRATED);
        // Even black pixels give off some light, enough for the dark calibration to refuse.
        QTest::newRow("on a black screen still glows") << LumenoPlacement::Screen << false
                                                       << int(VRN_ERR_LIGHT_ON_SENSOR) << int(VRN_ERR_NOT_CALIBRATED);
    }
    void darkCalibration()
    {
        QFETCH(LumenoPlacement, where);
        QFETCH(bool, whiteScreen);
        Show(whiteScreen ? Qt::white : Qt::black);
        QCOMPARE(OpenWith("KoPd"), int(VRN_OK));
        // Before any dark calibration, a first-version instrument refuses to measure.
        QCOMPARE(Measure().status, int(VRN_ERR_NOT_CALIBRATED));
        if (where == LumenoPlacement::Screen)
            HangOnScreen("v1");
        else
            Lumeno("v1")->Place(where);
        // With the LCD calibration chosen, only the dark current stands between the instrument and
        // a measurement.
        QCOMPARE(Toolkit().SelectCalibration(1), int(VRN_OK));
        QFETCH(int, calibration);
        QCOMPARE(Toolkit().SetDarkCurrentEx(), calibration);
        QFETCH(int, measurement);
        // A refused dark calibration leaves it uncalibrated, so only the covered row measures.
        QCOMPARE(Measure().status, measurement);
    }

    // A second-version Lumeno measures a CRT's refresh rate on a bright screen.
    void refreshRate_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("white screen") << QColor(Qt::white) << true << false << int(VRN_OK);
        QTest::newRow("gray screen") << QColor(Qt::gray) << true << false << int(VRN_OK);
        QTest::newRow("black screen") << QColor(Qt::black) << true << false << int(VRN_ERR_REFRESH_RATE);
        // init laid every instrument loose, so without HangOnScreen it is off the screen.
        QTest::newRow("off the screen") << QColor(Qt::white) << false << false << int(VRN_ERR_REFRESH_RATE);
        QTest::newRow("unmeasurable") << QColor(Qt::white) << true << true << int(VRN_ERR_REFRESH_RATE);
    }
    void refreshRate()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, onScreen);
        QFETCH(bool, fault);
        // With v1 gone, the toolkit opens v2, the second-version instrument.
        VirtualBus::Instance().Unplug("v1");
        Show(colour);
        if (onScreen)
            HangOnScreen("v2");
        Lumeno("v2")->SetFault(LumenoFault::RefreshUnmeasurable, fault);
        QCOMPARE(OpenWith("KoPd"), int(VRN_OK));
        // A second-version instrument offers no dark-current calibration.
        QCOMPARE(Toolkit().SupportsFunction(VRN_FUNCTION_DARK_CURRENT), 0);
        // Choosing the CRT calibration makes a measured refresh rate the condition for measuring,
        // hence NOT_CALIBRATED until one is taken.
        QCOMPARE(Toolkit().SelectCalibration(0), int(VRN_OK));
        QCOMPARE(Measure().status, int(VRN_ERR_NOT_CALIBRATED));
        double frequency = 0;
        QFETCH(int, status);
        QCOMPARE(Toolkit().MeasMonFreqAndSetIntTime(100, &frequency), status);
        // A failed refresh measurement leaves the CRT calibration unusable.
        QCOMPARE(Measure().status, status == VRN_OK ? int(VRN_OK) : int(VRN_ERR_NOT_CALIBRATED));
        // Back on the LCD calibration it measures without a refresh rate.
        QCOMPARE(Toolkit().SelectCalibration(1), int(VRN_OK));
        QCOMPARE(Measure().status, int(VRN_OK));
    }

    // It measures what the window under it really shows.
    void screenColours_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("white") << QColor(Qt::white) << 120.0 << 0.3127 << 0.329;
        QTest::newRow("red") << QColor(Qt::red) << 25.5 << 0.64 << 0.33;
        QTest::newRow("green") << QColor(Qt::green) << 85.8 << 0.30 << 0.60;
        QTest::newRow("blue") << QColor(Qt::blue) << 8.7 << 0.15 << 0.06;
    }
    void screenColours()
    {
        QFETCH(QColor, colour);
        VirtualBus::Instance().Unplug("v1");
        Show(colour);
        HangOnScreen("v2");
        QCOMPARE(OpenWith("KoPd"), int(VRN_OK));
        const Reading reading = Measure();
        QCOMPARE(reading.status, int(VRN_OK));
        QFETCH(double, Y);
        QFETCH(double, x);
        QFETCH(double, y);
        // Y has 5% plus 0.3 of slack, so red's 25.5 accepts 23.925 to 27.075; x and y must match
        // within 0.01.
        QVERIFY2(qAbs(reading.Y - Y) < 0.05 * Y + 0.3, qPrintable(QString::number(reading.Y)));
        QVERIFY2(qAbs(reading.x - x) < 0.01, qPrintable(QString::number(reading.x)));
        QVERIFY2(qAbs(reading.y - y) < 0.01, qPrintable(QString::number(reading.y)));
    }

    // The screen takes its time to show a new colour: a measurement soon
    // after the change reads a mix, in light, of the old and the new one.
    void panelSettles_data()
    {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<double>("minimumY");
        QTest::addColumn<double>("maximumY");
        // White gives 120 cd/m², red 25.5 (and the black's glow on top).
        QTest::newRow("at once") << qint64(0) << 100.0 << 121.0;
        // At 50 ms the reading lies between the two colours, 45 to 80; from 100 ms on it is red's
        // 25.5, within 24.5 to 27.
        QTest::newRow("halfway") << qint64(50) << 45.0 << 80.0;
        QTest::newRow("settled") << qint64(100) << 24.5 << 27.0;
        QTest::newRow("long after") << qint64(300) << 24.5 << 27.0;
    }
    void panelSettles()
    {
        QFETCH(qint64, afterMs);
        QFETCH(double, minimumY);
        QFETCH(double, maximumY);
        // Real time: a few milliseconds between the paint and the look
        // must stay a few milliseconds of the panel's time.
        Kalvex::Clock::SetSpeed(1);
        VirtualBus::Instance().Unplug("v1");
        Show(Qt::white);
        HangOnScreen("v2");
        QCOMPARE(OpenWith("KoPd"), int(VRN_OK));
        // Sleeps 200 ms of real time so that white is fully shown before the baseline reading
        // above 115.
        Kalvex::Clock::Sleep(200);
        QVERIFY(Measure().Y > 115);
        // settle is false: the change starts now, and the wait below alone decides how far it has
        // got.
        Show(Qt::red, false);
        Kalvex::Clock::Sleep(afterMs);
        const Reading reading = Measure();
        // The fast clock is restored before the checks, since a failing QCOMPARE returns from the
        // test and would leave later tests running in real time.
        Kalvex::Clock::SetSpeed(1000);
        QCOMPARE(reading.status, int(VRN_OK));
        QVERIFY2(reading.Y >= minimumY && reading.Y <= maximumY, qPrintable(QString::number(reading.Y)));
    }

    void driftingSensor()
    {
        VirtualBus::Instance().Unplug("v1");
        HangOnScreen("v2");
        Lumeno("v2")->SetFault(LumenoFault::DriftingSensor, true);
        QCOMPARE(OpenWith("KoPd"), int(VRN_OK));
        const Reading first = Measure();
        // The comma operator runs Measure twice and keeps the second result, so this is the third
        // reading; with the drifting sensor, x falls by more than 0.03 from the first.
        const Reading third = (Measure(), Measure());
        QCOMPARE(first.status, int(VRN_OK));
        QVERIFY2(third.x < first.x - 0.03, qPrintable(QString("%1 -> %2").arg(first.x).arg(third.x)));
    }

    // The panel's controls act on the instrument and follow it.
    void panelControls()
    {
        const auto lumeno = Lumeno("v1");
        const std::unique_ptr<QWidget> controls(LumenoControls(lumeno, nullptr));
        // The row's widgets are found by object names built from the instrument's id and the
        // control's or fault's name.
        auto* fault = controls->findChild<QCheckBox*>("lumenoFault:v1:drifting sensor");
        QVERIFY(fault);
        fault->click();
        QVERIFY(lumeno->Fault(LumenoFault::DriftingSensor));
        auto* place = controls->findChild<QComboBox*>("lumenoPlace:v1");
        QVERIFY(place);
        const int covered = place->findData(int(LumenoPlacement::Covered));
        place->setCurrentIndex(covered);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand.
        emit place->activated(covered);
        QCOMPARE(lumeno->Placement(), LumenoPlacement::Covered);
        lumeno->Place(LumenoPlacement::Loose);
        lumeno->SetFault(LumenoFault::DriftingSensor, false);
        // Changes made on the instrument may reach the row only later, so QTRY_COMPARE polls until
        // the combo box follows.
        QTRY_COMPARE(place->currentIndex(), place->findData(int(LumenoPlacement::Loose)));
        QVERIFY(!fault->isChecked());
    }

    // The cable comes out halfway through the measurement; the session is gone.
    void disconnectWhileMeasuring()
    {
        VirtualBus::Instance().Unplug("v1");
        HangOnScreen("v2");
        Lumeno("v2")->SetFault(LumenoFault::DisconnectMeasuring, true);
        QCOMPARE(OpenWith("KoPd"), int(VRN_OK));
        // The fault pulls v2 off the bus during the measurement and switches itself off, as the
        // next two checks show.
        QCOMPARE(Measure().status, int(VRN_ERR_DISCONNECTED));
        QVERIFY(!VirtualBus::Instance().Instrument("v2")->present);
        QVERIFY(!Lumeno("v2")->Fault(LumenoFault::DisconnectMeasuring));
        VirtualBus::Instance().Plug("v2");
        // Plugging it back does not restore the session: measurements keep answering
        // VRN_ERR_DISCONNECTED, and the serial number, which needs an open session, reads 0.
        QCOMPARE(Measure().status, int(VRN_ERR_DISCONNECTED));
        QCOMPARE(Toolkit().GetCalibratorSerialNumber(), 0);
    }
};

QTEST_MAIN(TestLumenoBench)
#include "tst_lumeno_bench.moc"
