// The toolkit wrapper against a fake toolkit that notes its calls.

#include "CheckerException.h"
#include "Lumeno2.h"
#include "Lumeno2DeviceInfo.h"
#include "Lumeno2Suite.h"
#include "LumenoToolkit.h"

#include <QLibrary>
#include <QTest>

#include <cmath>
#include <limits>

using Ombrix::DeviceDriver::Lumeno::LumenoToolkit;

namespace {

// Loads the fake toolkit from the test's own directory and calls its fake* controls by name;
// initTestCase fails first if the library did not load.
struct Fake
{
    Fake() : library(QCoreApplication::applicationDirPath() + "/FakeVornic")
    {
        library.load();
    }
    // Resolves the symbol on every call and casts it to the given function type, which must match
    // the C definition in FakeVornic.c.
    template <class F>
    F Get(const char* name) { return reinterpret_cast<F>(library.resolve(name)); }
    void Reset() { Get<void (*)()>("fakeReset")(); }
    void SetOpen(int standard, int light) { Get<void (*)(int, int)>("fakeSetOpen")(standard, light); }
    void SetCalibration(int select, int dark, int refresh)
    {
        Get<void (*)(int, int, int)>("fakeSetCalibration")(select, dark, refresh);
    }
    void SetSupported(int mask) { Get<void (*)(int)>("fakeSetSupported")(mask); }
    void SetMeasurement(int status, double Y, double x, double y)
    {
        Get<void (*)(int, double, double, double)>("fakeSetMeasurement")(status, Y, x, y);
    }
    void FillBuffers() { Get<void (*)()>("fakeFillBuffers")(); }
    QString Calls() { return QString::fromLatin1(Get<const char* (*)()>("fakeCalls")()); }

    QLibrary library;
};

// Masks for fakeSetSupported: each sets bit n, so the fake's vrnSupportsFunction answers 1 for
// function n.
constexpr int Dark = 1 << 1;
constexpr int Refresh = 1 << 3;
constexpr int Version2 = 1 << 4;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Returns the CheckerException text, or an empty string when the call returned, so comparing with
// "" checks for success; other exception types pass through.
QString ThrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CheckerException& failure) {
        return QString::fromStdString(failure.what());
    }
    return QString();
}

} // namespace

class TestLumeno2 : public QObject
{
    Q_OBJECT

    Fake fake;

private slots:
    void initTestCase()
    {
        QVERIFY2(fake.library.isLoaded(), qPrintable(fake.library.errorString()));
        // Points the wrapper at the fake, so every Lumeno2 below talks to it.
        LumenoToolkit::ReloadForTesting("FakeVornic");
    }
    // QTest calls init before each data row too, so every row starts from the fake's defaults with
    // an empty call log.
    void init() { fake.Reset(); }

    void accessCodes_data()
    {
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("light");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("lightEdition");
        QTest::addColumn<QString>("error");
        // Every open starts by setting vendor and product, which the fake notes as four hex digits
        // each.
        const QString product = "product:0971:2003 ";
        QTest::newRow("standard code") << 0 << 0 << product + "open:KoPd" << false << "";
        // A status of -2 on the first code makes the wrapper try the second; success there marks
        // the light edition.
        QTest::newRow("light edition") << -2 << 0 << product + "open:KoPd open:Hoze" << true << "";
        // When both codes fail, the error carries the second status, -7, not the first.
        QTest::newRow("neither: second status") << -2 << -7 << product + "open:KoPd open:Hoze" << false
                                                << "Can't open Lumeno2 (code -7)";
    }
    void accessCodes()
    {
        QFETCH(int, standard);
        QFETCH(int, light);
        fake.SetOpen(standard, light);
        {
            Lumeno2 device;
            QFETCH(QString, error);
            QCOMPARE(ThrownBy([&] { device.Open(); }), error);
            QFETCH(QString, calls);
            QCOMPARE(fake.Calls(), calls);
            QFETCH(bool, lightEdition);
            QCOMPARE(device.IsLightEdition(), lightEdition);
            // A failed open leaves the version text as it was: empty.
            QCOMPARE(device.Firmware(), error.isEmpty() ? QString("1.2.3") : QString());
        }
        // Destroying the object closes the instrument, opened or not.
        QVERIFY(fake.Calls().endsWith(" close"));
    }

    void calibration_data()
    {
        QTest::addColumn<bool>("lcd");
        QTest::addColumn<int>("supported");
        QTest::addColumn<int>("select");
        QTest::addColumn<int>("dark");
        QTest::addColumn<int>("refresh");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("error");
        // With Dark supported, dark current follows the screen-type selection for LCD and CRT
        // alike, and the refresh rate is not measured even when Refresh is supported too.
        QTest::newRow("v1 LCD: dark current") << true << Dark << 0 << 0 << 0 << "select:LCD dark" << "";
        QTest::newRow("v1 CRT: dark current, no refresh") << false << (Dark | Refresh) << 0 << 0 << 0
                                                         << "select:CRT dark" << "";
        // A dark-current failure surfaces with its status in the message.
        QTest::newRow("v1 dark fails") << true << Dark << 0 << -4 << 0 << "select:LCD dark"
                                       << "calibration failed with code -4";
        // Here Dark is absent, so a CRT measures the refresh rate, at 100 percent.
        QTest::newRow("v2 CRT: refresh rate") << false << (Refresh | Version2) << 0 << 0 << 0
                                              << "select:CRT refresh:100" << "";
        // For an LCD the refresh call is never made, so its failing status -200 goes unseen.
        QTest::newRow("v2 LCD: never a refresh rate") << true << (Refresh | Version2) << 0 << 0 << -200
                                                      << "select:LCD" << "";
        // Status -200 from the refresh measurement gets its own message; any other failure, such
        // as -199, gets the generic one.
        QTest::newRow("CRT unmeasurable") << false << Refresh << 0 << 0 << -200 << "select:CRT refresh:100"
                                          << "could not measure refresh rate of CRT";
        QTest::newRow("CRT other status") << false << Refresh << 0 << 0 << -199 << "select:CRT refresh:100"
                                          << "calibration failed with code -199";
        // With neither Dark nor Refresh supported, selecting the screen type is the whole
        // calibration.
        QTest::newRow("CRT without either function") << false << Version2 << 0 << 0 << 0 << "select:CRT" << "";
        // A non-zero select status ends the calibration at once, before dark current.
        QTest::newRow("screen type refused") << false << Dark << 3 << 0 << 0 << "select:CRT"
                                             << "ScreenType (code 3)";
    }
    void calibration()
    {
        QFETCH(bool, lcd);
        QFETCH(int, supported);
        QFETCH(int, select);
        QFETCH(int, dark);
        QFETCH(int, refresh);
        fake.SetSupported(supported);
        fake.SetCalibration(select, dark, refresh);
        Lumeno2 device;
        QFETCH(QString, error);
        QCOMPARE(ThrownBy([&] { device.Calibrate(lcd); }), error);
        QFETCH(QString, calls);
        QCOMPARE(fake.Calls(), calls);
    }

    void conversion_data()
    {
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Z");
        // Rows give the toolkit's Y, x, y and the expected X and Z, with X = Y*x/y and Z =
        // Y*(1-x-y)/y; D65 white at Y 10 gives 10*0.3127/0.329 = 9.5046 and 10*0.3583/0.329 =
        // 10.8906.
        QTest::newRow("D65 white") << 10.0 << 0.3127 << 0.329 << true << 9.5046 << 10.8906;
        // With Y 0 the result is black, 0 0 0, whatever x and y are, y 0 included.
        QTest::newRow("black: Y 0, y 0") << 0.0 << 0.0 << 0.0 << true << 0.0 << 0.0;
        QTest::newRow("black: Y 0, any chromaticity") << 0.0 << 0.3 << 0.3 << true << 0.0 << 0.0;
        // Light with y at or below 0, a NaN or infinite input, or an X too large for a float must
        // be refused as not usable.
        QTest::newRow("light with y 0") << 0.25 << 0.3 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("light with y below 0") << 0.25 << 0.3 << -0.01 << false << 0.0 << 0.0;
        // y 0.001 still converts: 1*0.3/0.001 = 300 and 1*0.699/0.001 = 699.
        QTest::newRow("smallest y above 0") << 1.0 << 0.3 << 0.001 << true << 300.0 << 699.0;
        QTest::newRow("y NaN") << 1.0 << 0.3 << NaN << false << 0.0 << 0.0;
        QTest::newRow("Y infinite") << Inf << 0.3 << 0.3 << false << 0.0 << 0.0;
        // 1e30*0.5/1e-20 is 5e49, beyond the largest float.
        QTest::newRow("X beyond float") << 1e30 << 0.5 << 1e-20 << false << 0.0 << 0.0;
    }
    void conversion()
    {
        QFETCH(double, Y);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, usable);
        fake.SetMeasurement(0, Y, x, y);
        Lumeno2 device;
        std::vector<float> xyz;
        const QString error = ThrownBy([&] { xyz = device.MeasureXYZ(); });
        if (!usable) {
            QVERIFY2(error.startsWith("Measurement not usable"), qPrintable(error));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(xyz.size(), size_t(3));
        QFETCH(double, X);
        QFETCH(double, Z);
        // The tolerance is relative, 0.1 percent, for values above 1 and absolute, 0.001, below.
        QVERIFY2(std::abs(xyz[0] - X) < 1e-3 * qMax(1.0, X), qPrintable(QString::number(xyz[0])));
        // Y passes through unchanged apart from its narrowing to float.
        QCOMPARE(double(xyz[1]), double(float(Y)));
        QVERIFY2(std::abs(xyz[2] - Z) < 1e-3 * qMax(1.0, Z), qPrintable(QString::number(xyz[2])));
    }

    void measurementStatus()
    {
        fake.SetMeasurement(-10, 1, 0.3, 0.3);
        Lumeno2 device;
        // A non-zero measurement status, here -10, becomes an error carrying that status.
        QCOMPARE(ThrownBy([&] { device.MeasureXYZ(); }), QString("Measurement failed with code -10"));
    }

    // The session counts as lost on the toolkit's word only once it was
    // open: a departure during a call, or "not open" afterwards.
    void sessionLost_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("lost");
        QTest::newRow("open, measured") << true << 0 << false;
        QTest::newRow("open, left during the call") << true << int(VRN_ERR_DISCONNECTED) << true;
        QTest::newRow("open, session gone") << true << int(VRN_ERR_NOT_OPEN) << true;
        QTest::newRow("open, not calibrated") << true << int(VRN_ERR_NOT_CALIBRATED) << false;
        QTest::newRow("never opened, not open") << false << int(VRN_ERR_NOT_OPEN) << false;
    }
    void sessionLost()
    {
        QFETCH(bool, open);
        QFETCH(int, status);
        QFETCH(bool, lost);
        fake.SetMeasurement(status, 1, 0.3, 0.3);
        Lumeno2 device;
        if (open)
            device.Open();
        // A fresh device never counts its session as lost, opened or not.
        QVERIFY(!device.SessionLost());
        // The measurement's error is ignored; only its effect on SessionLost matters.
        ThrownBy([&] { device.MeasureXYZ(); });
        QCOMPARE(device.SessionLost(), lost);
    }

    void identity()
    {
        // IsVersion2 follows the Version2 bit that the fake reports as supported.
        fake.SetSupported(Version2);
        Lumeno2 device;
        device.Open();
        // The fake's integer serial number 4711 comes back as text.
        QCOMPARE(device.SerialNumber(), QString("4711"));
        QCOMPARE(device.DevicePath(), QString("bench-1:usb:vid_0971&pid_2003"));
        QVERIFY(device.IsVersion2());
        QCOMPARE(Lumeno2::ToolkitRevision(), QString("Vornic 4.0"));
    }

    // Full buffers without a terminating NUL are read up to their end, no further.
    void fullBuffers()
    {
        fake.FillBuffers();
        Lumeno2 device;
        device.Open();
        QCOMPARE(device.Firmware(), QString("ABCDEFGH"));
        // The revision, filled without a NUL, comes back as all 128 bytes and no more.
        QCOMPARE(Lumeno2::ToolkitRevision(), QString(128, 'R'));
        // The fake fills every byte it is allowed, so the wrapper reads the path through a
        // 4096-byte buffer and stops at its end.
        QCOMPARE(device.DevicePath(), QString(4096, 'P'));
    }

    // The information test's report lines for each edition and version.
    void deviceInfo_data()
    {
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("light");
        QTest::addColumn<int>("supported");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("noted"); // type | revision | firmware, for the run's record
        const QString connected = "  Connection: Successful (bench-1:usb:vid_0971&pid_2003)\n"
                                  "  Serial number: 4711\n  Firmware: 1.2.3\n";
        QTest::newRow("version 1") << 0 << 0 << Dark
                                   << connected + "  Device type: Lumeno (Version 1)\n  Measurement Modes: [Emission]\n"
                                   << "Lumeno (Version 1) |  | 1.2.3";
        QTest::newRow("light edition, version 2")
            << -2 << 0 << (Refresh | Version2)
            << connected + "  Device type: Lumeno Solo (Version 2)\n  Measurement Modes: [Emission, Ambient Light]\n"
            << "Lumeno Solo (Version 2) |  | 1.2.3";
        QTest::newRow("unsupported") << -2 << -7 << 0
                                     << "  Connection: Fail (Unsupported Lumeno2: Can't open Lumeno2 (code -7))\n"
                                     << " |  | ";
    }
    void deviceInfo()
    {
        QFETCH(int, standard);
        QFETCH(int, light);
        QFETCH(int, supported);
        fake.SetOpen(standard, light);
        fake.SetSupported(supported);
        // A suite with no parent and no device path, so StillConnected relies on the session
        // alone.
        Lumeno2Suite suite(nullptr);
        // Releasing before any test ran leaves the toolkit alone.
        suite.CloseDevice();
        // Nothing was built yet, so the toolkit saw no call at all.
        QCOMPARE(fake.Calls(), QString());
        suite.BuildTests();
        QCOMPARE(suite.TestCount(), 3);
        // Test 0 is the general introduction; 1 is the information test.
        const auto info = suite.GetTest(1);
        info->BuildSteps();
        QString written;
        // Collects the developer text step by step and stops at the first failure, so a failed
        // open ends the report after the Connection line.
        for (int i = 0; i < info->StepCount(); ++i) {
            info->RunStep(i);
            QString user;
            QString developer;
            const bool passed = info->TakeResult(user, developer);
            written += developer;
            if (!passed)
                break;
        }
        QFETCH(QString, report);
        QCOMPARE(written, report);
        QFETCH(QString, noted);
        const auto& facts = suite.InstrumentFacts();
        QCOMPARE(QStringList({facts.type, facts.revision, facts.firmware}).join(" | "), noted);
        // The serial reaches the suite only when one of the codes opened the instrument; otherwise
        // the loop stops before the Serial step.
        QCOMPARE(suite.SerialNumber(), standard == 0 || light == 0 ? QString("4711") : QString());
        // The device is released with the suite's hold, closing the instrument.
        suite.CloseDevice();
        // Releasing the suite's pointer, the last one left, closes the instrument.
        QVERIFY(fake.Calls().endsWith(" close"));
    }

    void missingToolkit_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("openError");
        QTest::addColumn<QString>("measureError");
        // A library that cannot be loaded makes every call fail with -1000, open included.
        QTest::newRow("no library") << "NoSuchVornic" << "Can't open Lumeno2 (code -1000)"
                                    << "Measurement failed with code -1000";
        // With only the two entry points missing, opening still works, but measuring fails and the
        // revision is empty.
        QTest::newRow("entry points missing") << "FakeVornicPartial" << "" << "Measurement failed with code -1000";
    }
    void missingToolkit()
    {
        QFETCH(QString, library);
        LumenoToolkit::ReloadForTesting(library);
        // The toolkit records why loading fell short.
        QVERIFY(!LumenoToolkit::Instance().ErrorText().isEmpty());
        {
            Lumeno2 device;
            QFETCH(QString, openError);
            QCOMPARE(ThrownBy([&] { device.Open(); }), openError);
            QFETCH(QString, measureError);
            QCOMPARE(ThrownBy([&] { device.MeasureXYZ(); }), measureError);
            QCOMPARE(Lumeno2::ToolkitRevision(), QString());
        }
        // Restores the fake so later test functions find the full toolkit again.
        LumenoToolkit::ReloadForTesting("FakeVornic");
    }
};

QTEST_GUILESS_MAIN(TestLumeno2)
#include "tst_lumeno2.moc"
