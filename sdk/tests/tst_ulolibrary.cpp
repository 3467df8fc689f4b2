// The run-time binding of the spectrophotometer and table libraries: a
// missing library or entry point fails cleanly and says why.

#include "Clock.h"
#include "RuntimeLibrary.h"
#include "UloLibrary.h"

#include <QtTest>

using Ombrix::DeviceDriver::Ulo::UloLibrary;

namespace {
// Reads a global option into a 512-byte buffer. It gives an empty string on any result but ULO_OK,
// including a text too long for the buffer.
QString GlobalOption(const char* key)
{
    char buffer[512] = {};
    uint32_t size = sizeof(buffer);
    return UloLibrary::Instance().GetGlobalOption(key, buffer, &size) == ULO_OK ? QString(buffer) : QString();
}
} // namespace

class UloLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // Loading a library decides the clock speed. "Tavio" reports IsStandIn and keeps the
    // environment's 200, while FakeTavio does not, logs a warning and leaves the speed at 1.
    void onlyTheBenchsStandInsMayHastenTheClock()
    {
        qputenv("KALVEX_CLOCK_SPEED", "200");
        Kalvex::Clock::ApplyEnvironment();
        QVERIFY(Kalvex::RuntimeLibrary("Tavio").IsStandIn());
        QCOMPARE(Kalvex::Clock::Speed(), 200.0);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("KALVEX_CLOCK_SPEED ignored: .*FakeTavio"));
        QVERIFY(!Kalvex::RuntimeLibrary("FakeTavio").IsStandIn());
        QCOMPARE(Kalvex::Clock::Speed(), 1.0);
        qunsetenv("KALVEX_CLOCK_SPEED");
    }

    void missingLibrariesFailEveryCall()
    {
        UloLibrary::ReloadForTesting("NoSuchTavio", "NoSuchGantro");
        UloLibrary& ulo = UloLibrary::Instance();
        QVERIFY(!ulo.TavioLoaded());

        const ULO_Handle* handles = nullptr;
        uint32_t count = 99;
        // The failed call still sets count to 0 and handles to a non-null pointer, so a caller
        // that loops over count entries reads none.
        QCOMPARE(ulo.GetDevices(&handles, &count), ULO_Result(ULO_ERR_EXCEPTION));
        QCOMPARE(count, 0u);
        QVERIFY(handles);
        // A missing library reports the device as disconnected rather than as an error code.
        QCOMPARE(ulo.GetConnectionStatus(1), uint32_t(ULO_STATUS_DISCONNECTED));
        QCOMPARE(ulo.OpenDevice(1), ULO_Result(ULO_ERR_EXCEPTION));
        QCOMPARE(ulo.RegisterTableExtensions(), ULO_Result(ULO_ERR_EXCEPTION));
        QVERIFY(GlobalOption("SDKVersion").isEmpty());
        QVERIFY(GlobalOption("LastErrorText").startsWith("library not found: NoSuchTavio"));
        QCOMPARE(GlobalOption("LastErrorNumber"), QString("1"));
        QVERIFY(QString(ulo.GetGlobalOptionD("LastErrorText")).startsWith("library not found"));
    }

    void lastErrorTellsWhichLibraryWasMissing()
    {
        // With Tavio present and Gantro missing, Tavio calls reach FakeTavio, while table calls
        // such as SetPosition fail and name NoSuchGantro.
        UloLibrary::ReloadForTesting("FakeTavio", "NoSuchGantro");
        UloLibrary& ulo = UloLibrary::Instance();
        QVERIFY(ulo.TavioLoaded());
        QCOMPARE(GlobalOption("SDKVersion"), QString("9.9.1"));
        QCOMPARE(ulo.OpenDevice(5), ULO_Result(ULO_OK));
        QCOMPARE(GlobalOption("LastErrorText"), QString("fake error"));

        QCOMPARE(ulo.SetPosition(5, 1.0f, 2.0f), ULO_Result(ULO_ERR_EXCEPTION));
        QVERIFY(GlobalOption("LastErrorText").startsWith("library not found: NoSuchGantro"));
        QCOMPARE(GlobalOption("LastErrorNumber"), QString("1"));

        // A symbol the library lacks fails like a missing library.
        QCOMPARE(ulo.Calibrate(5), ULO_Result(ULO_ERR_EXCEPTION));
        // FakeTavio refuses handle 4, and that call, having reached the library, makes FakeTavio's
        // "fake error" the last error again.
        QCOMPARE(ulo.OpenDevice(4), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        QCOMPARE(GlobalOption("LastErrorText"), QString("fake error"));
    }

    void sizeQueryWithoutBuffer()
    {
        UloLibrary::ReloadForTesting("NoSuchTavio", "NoSuchGantro");
        UloLibrary::Instance().OpenDevice(1);
        uint32_t size = 0;
        // With a null buffer the binding's own last error answers as Copy does: ULO_ERR_BAD_BUFFER
        // plus the needed size. A "library not found: NoSuchTavio" text needs well over 20 bytes.
        QCOMPARE(UloLibrary::Instance().GetGlobalOption("LastErrorText", nullptr, &size),
                 ULO_Result(ULO_ERR_BAD_BUFFER));
        QVERIFY(size > 20);
    }
};

QTEST_GUILESS_MAIN(UloLibraryTest)
#include "tst_ulolibrary.moc"
