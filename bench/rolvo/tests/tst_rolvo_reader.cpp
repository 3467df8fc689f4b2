// The simulated Rolvo behind the stand-in library, reached as Kalvex reaches
// it: through the run-time binding of the maker's C interface.

#include "Clock.h"
#include "DeviceTypes.h"
#include "RolvoBench.h"
#include "RolvoLibrary.h"
#include "VirtualBus.h"

#include <QtTest>

#include <thread>

using namespace Kalvex::Bench;
using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;
using Ombrix::DeviceDriver::Rolvo::RolvoOption;

// Every test uses the single reader "rolvo", loaded once. init returns it to a known state before
// each test, so the tests do not depend on their order.
class RolvoReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VirtualInstrument reader;
        reader.id = "rolvo";
        reader.deviceType = DeviceTypes::Rolvo;
        reader.serial = "6000001";
        QString error;
        // QVERIFY2 prints Load's error text if the bus cannot be loaded, before the binding is
        // checked.
        QVERIFY2(VirtualBus::Instance().Load({reader}, &error), qPrintable(error));
        QVERIFY(RolvoLibrary::Instance().Loaded());
    }

    void init()
    {
        // Each test starts plugged in, with no faults, every session closed and this thread's last
        // error cleared. The path is read after plugging, as each appearance on the bus may carry
        // its own.
        Kalvex::Clock::SetSpeed(50);
        VirtualBus::Instance().Plug("rolvo");
        RolvoBench::Instance().ClearFaults();
        RolvoLibrary::Instance().SetOption(nullptr, "Reset", "All");
        path = QString::fromStdString(VirtualBus::Instance().Instrument("rolvo")->path).toUtf8();
    }

    // The library's own options need no reader; a reader's need it open.
    void sessionAndOptions()
    {
        RolvoLibrary& rolvo = RolvoLibrary::Instance();
        // The expected string is the four version constants joined by dots, with the build marked
        // as the virtual bench.
        QCOMPARE(Ombrix::DeviceDriver::Rolvo::RolvoLibraryVersion(), QString("3.2.0.41 (virtual bench)"));
        ROLVO_Result code = ROLVO_OK;
        // Before Open, a reader's option fails with DEVICE_NOT_OPEN from the reader's checks. An
        // unknown path fails earlier, in Find, with DEVICE_NOT_CONNECTED.
        RolvoOption(QString::fromUtf8(path), "SerialNumber", &code);
        QCOMPARE(code, ROLVO_Result(ROLVO_ERR_DEVICE_NOT_OPEN));
        QCOMPARE(rolvo.SetOption("/no/such/reader", "Connection", "Open"), ROLVO_Result(ROLVO_ERR_DEVICE_NOT_CONNECTED));
        QCOMPARE(rolvo.SetOption(path.constData(), "Connection", "Open"), ROLVO_Result(ROLVO_OK));
        QCOMPARE(RolvoOption(QString::fromUtf8(path), "SerialNumber"), QString("6000001"));
        // A fresh reader's carriage rests at ParkPosition, formatted with one decimal.
        QCOMPARE(RolvoOption(QString::fromUtf8(path), "CarriagePosition"), QString("182.5"));
        // Reset All must close the session opened above.
        QCOMPARE(rolvo.SetOption(nullptr, "Reset", "All"), ROLVO_Result(ROLVO_OK));
        QVERIFY(!RolvoBench::Instance().Reader("rolvo")->IsOpen());
    }

    // The carriage takes its travel time on the clock and stops where the
    // cable came out.
    void carriageTravels()
    {
        RolvoLibrary& rolvo = RolvoLibrary::Instance();
        QCOMPARE(rolvo.SetOption(path.constData(), "Connection", "Open"), ROLVO_Result(ROLVO_OK));
        const auto reader = RolvoBench::Instance().Reader("rolvo");
        const qint64 start = Kalvex::Clock::Milliseconds();
        // This thread pulls the cable 700 ms into the 1521 ms journey from park, so MoveHome
        // reports not connected with the carriage strictly between home and park.
        std::thread hand([] {
            Kalvex::Clock::Sleep(700);
            VirtualBus::Instance().Unplug("rolvo");
        });
        const ROLVO_Result code = rolvo.MoveHome(path.constData());
        hand.join();
        QCOMPARE(code, ROLVO_Result(ROLVO_ERR_DEVICE_NOT_CONNECTED));
        QVERIFY(Kalvex::Clock::Milliseconds() - start >= 700);
        QVERIFY2(reader->CarriagePosition() > 0 && reader->CarriagePosition() < SimulatedRolvo::ParkPosition,
                 qPrintable(QString::number(reader->CarriagePosition())));

        // Plugging back in does not reopen the reader, so MoveHome needs a new Open before it
        // succeeds and reaches exactly 0.
        VirtualBus::Instance().Plug("rolvo");
        // The session went with the cable.
        QCOMPARE(rolvo.MoveHome(path.constData()), ROLVO_Result(ROLVO_ERR_DEVICE_NOT_OPEN));
        QCOMPARE(rolvo.SetOption(path.constData(), "Connection", "Open"), ROLVO_Result(ROLVO_OK));
        QCOMPARE(rolvo.MoveHome(path.constData()), ROLVO_Result(ROLVO_OK));
        QCOMPARE(reader->CarriagePosition(), 0.0);
    }

    // A stuck sensor keeps what it saw when it stuck.
    void stuckSensor()
    {
        RolvoLibrary& rolvo = RolvoLibrary::Instance();
        QCOMPARE(rolvo.SetOption(path.constData(), "Connection", "Open"), ROLVO_Result(ROLVO_OK));
        const auto reader = RolvoBench::Instance().Reader("rolvo");
        // The chart is removed first, because init does not reset it and an earlier test may have
        // left one in.
        reader->RemoveChart();
        int32_t inserted = -1;
        reader->InsertChart();
        QCOMPARE(rolvo.IsChartInserted(path.constData(), &inserted), ROLVO_Result(ROLVO_OK));
        QCOMPARE(inserted, 1);
        // Switching the fault on freezes the reading at 1, so removing the chart afterwards still
        // reports 1.
        reader->SetFault(RolvoFault::ChartSensorStuck, true);
        reader->RemoveChart();
        QCOMPARE(rolvo.IsChartInserted(path.constData(), &inserted), ROLVO_Result(ROLVO_OK));
        QCOMPARE(inserted, 1);
    }

    // The library missing: every call fails cleanly and says why.
    void missingLibrary()
    {
        // Binding to a name that does not exist makes calls fail with ROLVO_ERR_EXCEPTION and puts
        // the library name in the last error. Rebinding to Ulo_Rolvo restores the bench's library
        // for later tests.
        RolvoLibrary::ReloadForTesting("NoSuchRolvoLibrary");
        QCOMPARE(RolvoLibrary::Instance().MoveHome(path.constData()), ROLVO_Result(ROLVO_ERR_EXCEPTION));
        QVERIFY(Ombrix::DeviceDriver::Rolvo::RolvoLastError().startsWith("library not found: NoSuchRolvoLibrary"));
        QCOMPARE(Ombrix::DeviceDriver::Rolvo::RolvoLibraryVersion(), QString());
        RolvoLibrary::ReloadForTesting("Ulo_Rolvo");
        QCOMPARE(Ombrix::DeviceDriver::Rolvo::RolvoLibraryVersion(), QString("3.2.0.41 (virtual bench)"));
    }

private:
    // Kept as UTF-8 bytes so constData can go straight to the C interface; refreshed in init.
    QByteArray path;
};

QTEST_MAIN(RolvoReaderTest)
#include "tst_rolvo_reader.moc"
