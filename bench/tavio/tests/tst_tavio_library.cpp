// The Tavio stand-in behind the C interface, reached the way Kalvex reaches
// it: devices and handles, open and close, options, errors, events and the
// device memory.

#include "DeviceDataBlock.h"
#include "StandInFixture.h"
#include "UloStandIn.h"
#include "UloTestInfo.h"

#include <QApplication>

using namespace TavioTesting;
using namespace Ombrix::DeviceDriver::Ulo;

// Qt Test runs the private slots in declaration order, with init before each one. Every test
// therefore starts from ResetBench's state: no faults, every handle closed and the library reset.
class TavioLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LoadBench();
        QVERIFY2(UloLibrary::Instance().TavioLoaded(), "libTavio.so is not beside the test");
        QVERIFY2(UloLibrary::Instance().GantroLoaded(), "libGantro.so is not beside the test");
    }

    void init() { ResetBench(); }

    // First: the registration cannot be undone within a process.
    void tableKeysNeedTheExtension()
    {
        // Before RegisterTableExtensions the table key is unknown. The read fails, and its failure
        // is recorded as an invalid argument.
        QCOMPARE(GlobalOption("ULOT_SDKVersion"), QString("<failed>"));
        QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(ULO_ERR_INVALID_ARGUMENT));
        // Once registered, the table key answers UloStandIn::TableSdkVersion, while the plain
        // SDKVersion key still answers.
        QCOMPARE(UloLibrary::Instance().RegisterTableExtensions(), ULO_Result(ULO_OK));
        QCOMPARE(GlobalOption("ULOT_SDKVersion"), QString(UloStandIn::TableSdkVersion));
        QVERIFY(!GlobalOption("SDKVersion").isEmpty());

        // A table option of a spectrophotometer that sits on no table.
        const ULO_Handle handle = OpenedHandle("tavio-e");
        // tavio-e was loaded with an empty table, so the read is refused as not mounted before the
        // buffer matters.
        std::vector<char> buffer(64);
        uint32_t size = uint32_t(buffer.size());
        QCOMPARE(UloLibrary::Instance().GetOption(handle, "ULOT_SerialNumber", buffer.data(), &size),
                 ULO_Result(ULO_ERR_NOT_MOUNTED_ON_TABLE));
        // Positioning is refused for the same reason, even though the handle is open.
        QCOMPARE(UloLibrary::Instance().SetPosition(handle, 110.2f, 120.0f), ULO_Result(ULO_ERR_NOT_MOUNTED_ON_TABLE));
    }

    void devicesFollowTheBus()
    {
        // The Tavio and Vistro instruments, including the mounted one; the Gantro and the Lumeno
        // must not appear. ResetBench closed every handle, so all four answer CONNECTED rather
        // than OPEN.
        const QStringList ids{"tavio-e", "tavio-c", "vistro", "mounted"};
        QCOMPARE(UloConnectedPaths().size(), ids.size());
        for (const QString& id : ids) {
            const ULO_Handle handle = HandleOf(qPrintable(id));
            QVERIFY2(handle != 0, qPrintable(id + " has no handle with its device path"));
            QCOMPARE(UloLibrary::Instance().GetConnectionStatus(handle), uint32_t(ULO_STATUS_CONNECTED));
        }

        // The handle is taken before unplugging, so the check after replugging shows that the same
        // path gets the same handle back.
        const ULO_Handle handle = HandleOf("tavio-c");
        QVERIFY(VirtualBus::Instance().Unplug("tavio-c"));
        QCOMPARE(UloLibrary::Instance().GetConnectionStatus(handle), uint32_t(ULO_STATUS_DISCONNECTED));
        QCOMPARE(UloConnectedPaths().size(), ids.size() - 1);
        QVERIFY(VirtualBus::Instance().Plug("tavio-c"));
        QCOMPARE(HandleOf("tavio-c"), handle);

        // Unmounting re-enumerates the instrument at a port of its own.
        QVERIFY(VirtualBus::Instance().Dismount("mounted"));
        QVERIFY(HandleOf("mounted") != 0);
        QVERIFY(!Path("mounted").contains(".2"));
        // Remounts the instrument so later tests find the bench as LoadBench built it; ResetBench
        // does not remount it.
        QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
    }

    void openAndClose()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle handle = HandleOf("tavio-e");
        QCOMPARE(ulo.OpenDevice(handle), ULO_Result(ULO_OK));
        QCOMPARE(ulo.GetConnectionStatus(handle), uint32_t(ULO_STATUS_OPEN));
        // A second open and a second close are both refused, and the status moves between OPEN and
        // CONNECTED.
        QCOMPARE(ulo.OpenDevice(handle), ULO_Result(ULO_ERR_DEVICE_ALREADY_OPEN));
        QCOMPARE(ulo.CloseDevice(handle), ULO_Result(ULO_OK));
        QCOMPARE(ulo.GetConnectionStatus(handle), uint32_t(ULO_STATUS_CONNECTED));
        QCOMPARE(ulo.CloseDevice(handle), ULO_Result(ULO_ERR_DEVICE_NOT_OPEN));

        // Unplugging ends the session: the handle answers as disconnected
        // for the instrument until it is opened again.
        QCOMPARE(ulo.OpenDevice(handle), ULO_Result(ULO_OK));
        // Unplugging and replugging without a close leaves the status CONNECTED, not OPEN. Calls
        // that need a session then fail as not connected rather than not open.
        VirtualBus::Instance().Unplug("tavio-e");
        VirtualBus::Instance().Plug("tavio-e");
        QCOMPARE(ulo.GetConnectionStatus(handle), uint32_t(ULO_STATUS_CONNECTED));
        QCOMPARE(ulo.SetOption(handle, "MeasurementMode", "ReflectanceSpot"), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        QCOMPARE(ulo.TriggerMeasurement(handle), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        // Reopening succeeds without a CloseDevice, so the lost session already counts as closed.
        QCOMPARE(ulo.OpenDevice(handle), ULO_Result(ULO_OK));
        QCOMPARE(ulo.SetOption(handle, "MeasurementMode", "ReflectanceSpot"), ULO_Result(ULO_OK));
        QCOMPARE(ulo.CloseDevice(handle), ULO_Result(ULO_OK));
    }

    // Each row gives a fault, the expected result code, a fragment of LastErrorText, and whether
    // the handle still reads as connected after the failed open.
    void openFaults_data()
    {
        QTest::addColumn<TavioFault>("fault");
        QTest::addColumn<uint32_t>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stillThere");
        QTest::newRow("in use") << TavioFault::InUse << uint32_t(ULO_ERR_DEVICE_IN_USE) << "in use" << true;
        QTest::newRow("corrupted") << TavioFault::Corrupted << uint32_t(ULO_ERR_DEVICE_CORRUPTED) << "corrupted" << true;
        // The open is the step the fault waits for, so the cable comes out during it and the
        // handle then reads as disconnected.
        QTest::newRow("cable pulled") << TavioFault::DisconnectNextStep << uint32_t(ULO_ERR_DEVICE_NOT_CONNECTED)
                                      << "disconnected" << false;
    }

    void openFaults()
    {
        QFETCH(TavioFault, fault);
        QFETCH(uint32_t, code);
        QFETCH(QString, text);
        QFETCH(bool, stillThere);
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle handle = HandleOf("tavio-e");
        // The fault is set on the bench instrument before the open. ResetBench clears every fault
        // before the next row.
        TavioBench::Instance().Instrument("tavio-e")->SetFault(fault, true);
        QCOMPARE(ulo.OpenDevice(handle), ULO_Result(code));
        // On failure the message prints the actual text for comparison.
        QVERIFY2(GlobalOption("LastErrorText").contains(text), qPrintable(GlobalOption("LastErrorText")));
        QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(code));
        QCOMPARE(ulo.GetConnectionStatus(handle),
                 uint32_t(stillThere ? ULO_STATUS_CONNECTED : ULO_STATUS_DISCONNECTED));
    }

    void lastErrorAndBuffers()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        // Handle 0 is what HandleOf returns for none, and OpenDevice refuses it with a text naming
        // the handle.
        QCOMPARE(ulo.OpenDevice(0), ULO_Result(ULO_ERR_INVALID_ARGUMENT));
        QCOMPARE(GlobalOption("LastErrorText"), QString("Invalid device handle 0"));

        // A size query answers the size and leaves the last error alone.
        const ULO_Handle handle = OpenedHandle("tavio-e");
        uint32_t size = 0;
        // A null buffer gets BAD_BUFFER with the size set to the text length plus one for the
        // terminator. The error number checked next is still the one from OpenDevice(0).
        QCOMPARE(ulo.GetOption(handle, "AvailableMeasurementModes", nullptr, &size), ULO_Result(ULO_ERR_BAD_BUFFER));
        QCOMPARE(size, uint32_t(Option(handle, "AvailableMeasurementModes").size() + 1));
        QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(ULO_ERR_INVALID_ARGUMENT));

        // The mode is not offered, so the refusal's text quotes the value, as TavioSettings::Set
        // words it.
        QCOMPARE(ulo.SetOption(handle, "MeasurementMode", "Fluorescence"), ULO_Result(ULO_ERR_INVALID_ARGUMENT));
        QVERIFY(GlobalOption("LastErrorText").contains("Fluorescence"));
        // The direct string read and the buffered read must give the same text.
        QCOMPARE(QString(ulo.GetGlobalOptionD("SDKVersion")), GlobalOption("SDKVersion"));
        // tavio-c was never opened here, so the read fails, and the last error becomes device not
        // open.
        QCOMPARE(Option(HandleOf("tavio-c"), "SerialNumber"), QString("<failed>")); // closed
        QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(ULO_ERR_DEVICE_NOT_OPEN));
    }

    // Each row gives an instrument, a key and the expected text. "<failed>" stands for a failed
    // read, because Option maps any non-OK result to it. An empty string means the read succeeded
    // with an empty value.
    void options_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("serial number as given") << "tavio-e" << "SerialNumber" << "1200345";
        QTest::newRow("serial number made from a bench name") << "tavio-c" << "SerialNumber" << "1000042";
        QTest::newRow("revision") << "tavio-c" << "HWRevision" << "C";
        QTest::newRow("Tavio type") << "tavio-e" << "3012" << "128";
        QTest::newRow("Vistro type") << "vistro" << "3012" << "129";
        QTest::newRow("Vistro is emission only") << "vistro" << "IsEmssionOnly" << "1";
        QTest::newRow("Vistro has no ruler sensor") << "vistro" << "HasZebraRulerSensor" << "0";
        // Revision C lacks the ruler sensor while D has it, and the same split governs the dual
        // modes, so "mounted" (D) and tavio-c (C) cover both sides.
        QTest::newRow("no ruler sensor before D") << "tavio-c" << "HasZebraRulerSensor" << "0";
        QTest::newRow("ruler sensor from D") << "mounted" << "HasZebraRulerSensor" << "1";
        QTest::newRow("no CPLD before D") << "tavio-c" << "3008" << "";
        QTest::newRow("no dual modes before D") << "tavio-c" << "AvailableMeasurementModes"
                                                << "ReflectanceSpot;ReflectanceScan;EmissionSpot;LampDrift";
        QTest::newRow("both dual modes from D")
            << "mounted" << "AvailableMeasurementModes"
            << "ReflectanceSpot;ReflectanceScan;DualReflectanceSpot;DualReflectanceScan;EmissionSpot;LampDrift";
        QTest::newRow("wavelength LED from E") << "tavio-e" << "HasWavelengthLed" << "1";
        QTest::newRow("no supplier before E") << "tavio-c" << "SupplierName" << "";
        QTest::newRow("no calibration yet") << "tavio-e" << "TimeUntilCalibrationExpire" << "0";
        QTest::newRow("unknown key") << "tavio-e" << "NoSuchKey" << "<failed>";
    }

    void options()
    {
        QFETCH(QString, instrument);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // OpenedHandle returns 0 both for a missing handle and for a failed open, so this check
        // catches either.
        const ULO_Handle handle = OpenedHandle(qPrintable(instrument));
        QVERIFY(handle != 0);
        QCOMPARE(Option(handle, qPrintable(key)), value);
    }

    void storedDatesReadAsTheSuiteReadsThem()
    {
        // Covers two revisions. The stored value, decoded with each instrument's own revision
        // letter, must give its identity's factory calibration date.
        for (const char* id : {"tavio-c", "tavio-e"}) {
            const ULO_Handle handle = OpenedHandle(id);
            const char revision = Option(handle, "HWRevision").at(0).toLatin1();
            const TavioIdentity& identity = TavioBench::Instance().Instrument(id)->Identity();
            QCOMPARE(UloTestInfo::FactoryCalibrationDate(Option(handle, "1212").toUInt(), revision),
                     identity.factoryCalibration);
            // Read as seconds since the epoch in UTC; the resulting date must fall after the
            // factory calibration.
            const qint64 warranty = Option(handle, "13001").toLongLong();
            QVERIFY(QDateTime::fromSecsSinceEpoch(warranty, Qt::UTC).date() > identity.factoryCalibration);
        }
    }

    void memoryImageHoldsTheInstrumentNumber_data()
    {
        QTest::addColumn<TavioFault>("fault");
        QTest::addColumn<bool>("readable");
        // LampDrift stands for a fault that leaves the memory sound.
        QTest::newRow("sound") << TavioFault::LampDrift << true;
        QTest::newRow("corrupted data keeps its tag table") << TavioFault::Corrupted << true;
        QTest::newRow("held by another program") << TavioFault::InUse << false;
    }

    void memoryImageHoldsTheInstrumentNumber()
    {
        QFETCH(TavioFault, fault);
        QFETCH(bool, readable);
        TavioBench::Instance().Instrument("tavio-e")->SetFault(fault, true);
        // Readable without opening: the inspection runs after a failed open.
        const auto image = ReadMemoryImage(HandleOf("tavio-e"));
        QCOMPARE(image.has_value(), readable);
        if (readable) {
            // The image holds exactly the number of bytes its descriptor declares. The number
            // found in it is tavio-e's serial from LoadBench.
            QCOMPARE(image->bytes.size(), qsizetype(image->descriptor.memorySize));
            QCOMPARE(InstrumentNumberIn(image->bytes), quint32(1200345));
        } else {
            // When the image is unreadable there is no image, and the last error records the
            // instrument as in use.
            QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(ULO_ERR_DEVICE_IN_USE));
        }
    }

    void eventsComeFromTheLibraryThread()
    {
        // Registered before the open. The destructor unregisters it when the test ends.
        EventRecorder recorder;
        recorder.Register();
        const ULO_Handle handle = OpenedHandle("tavio-e");
        auto tavio = TavioBench::Instance().Instrument("tavio-e");

        size_t mark = recorder.Mark();
        tavio->PressButton();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, mark));
        // The first event after the mark must be the press, delivered on a thread other than the
        // test's.
        QVERIFY(recorder.Events().at(mark).thread != std::this_thread::get_id());

        mark = recorder.Mark();
        QVERIFY(tavio->Unplug());
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_DISCONNECTED, mark));
        QVERIFY(tavio->Plug());
        // The same mark is reused, because the attach event comes after the disconnect that the
        // mark already covers.
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_ATTACHED, mark));

        // A closed instrument does not report its button.
        mark = recorder.Mark();
        // After the replug the session has ended, so the instrument is closed. The only code after
        // the mark must be the disconnect, with nothing for the press.
        tavio->PressButton();
        QVERIFY(tavio->Unplug());
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_DISCONNECTED, mark));
        QCOMPARE(recorder.Codes(mark), std::vector<uint32_t>{ULO_EVENT_DISCONNECTED});
    }

    void removingTheHandlerStopsEvents()
    {
        const ULO_Handle handle = OpenedHandle("tavio-e");
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        {
            // The first recorder unregisters in its destructor. The second registers and is then
            // removed by a direct call.
            EventRecorder recorder;
            recorder.Register();
        } // removed here; a delivery may not outlive it
        EventRecorder second;
        second.Register();
        UloLibrary::Instance().RegisterDeviceEventHandler(nullptr, nullptr);
        tavio->PressButton();
        // Waits until the button is released, so that press is over before the handler returns.
        QTRY_VERIFY_WITH_TIMEOUT(!tavio->ButtonHeld(), EventTimeoutMs);
        const size_t mark = second.Mark();
        second.Register();
        tavio->PressButton();
        QVERIFY(second.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, mark));
        // Exactly one press arrives, so the press made with no handler set was dropped rather than
        // delivered to the next handler.
        QCOMPARE(second.Codes(mark), std::vector<uint32_t>{ULO_EVENT_BUTTON_PRESSED});
    }

private:
    // Lists the DevicePath of each handle whose status is exactly CONNECTED. Open handles are left
    // out, which is why devicesFollowTheBus relies on init closing every handle.
    static QStringList UloConnectedPaths()
    {
        QStringList paths;
        const ULO_Handle* handles = nullptr;
        uint32_t count = 0;
        UloLibrary::Instance().GetDevices(&handles, &count);
        const std::vector<ULO_Handle> all(handles, handles + count);
        for (ULO_Handle handle : all) {
            if (UloLibrary::Instance().GetConnectionStatus(handle) == ULO_STATUS_CONNECTED)
                paths << Option(handle, "DevicePath");
        }
        return paths;
    }
};

// Creates the application object and runs every slot of the class in declaration order.
QTEST_MAIN(TavioLibraryTest)
#include "tst_tavio_library.moc"
