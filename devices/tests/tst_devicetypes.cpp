// Instrument types, USB identities and device interface paths.

#include "DeviceTypes.h"

#include <QtTest>

// Checks the registry lookups, names, path parsing and artificial-device naming as plain
// functions, with no bus involved.
class DeviceTypesTest : public QObject
{
    Q_OBJECT

private slots:
    // The registry is already filled when the test runs. Type 4 is absent from it and has empty
    // ids, so the loop can check that both lookups invert each other for every registered type.
    void registriesHoldTheTableBeforeMain()
    {
        QCOMPARE(RegisteredDeviceTypes(), (std::vector<int>{1, 2, 3, 5, 6, 7}));
        QCOMPARE(DeviceTypeFromIds(0x0971, 0x2004), 3);
        QCOMPARE(DeviceTypeFromIds(0x0971, 0x2005), 0);
        QCOMPARE(DeviceTypeFromIds(0x0972, 0x2000), 0);
        for (int type : RegisteredDeviceTypes())
            QCOMPARE(DeviceTypeFromIds(IdsOfDeviceType(type).vendorId, IdsOfDeviceType(type).productId), type);
        QCOMPARE(IdsOfDeviceType(4), UsbIds{});
        QCOMPARE(IdsOfDeviceType(7), (UsbIds{0x0971, 0x2003}));
    }

    // The first registration wins in both directions: Tavio keeps its ids, and the new ids do not
    // map to any type.
    void aSecondRegistrationKeepsTheFirst()
    {
        RegisterDeviceType(DeviceTypes::Tavio, 0x1234, 0x5678);
        QCOMPARE(IdsOfDeviceType(DeviceTypes::Tavio), (UsbIds{0x0971, 0x2000}));
        QCOMPARE(DeviceTypeFromIds(0x1234, 0x5678), 0);
    }

    // Tavio has two interface classes, kept in the order they were registered. Lumeno (0x2003) has
    // none of its own, so DeviceInterfaceClassFor falls back to GUID_DEVINTERFACE_USB_DEVICE,
    // while 0x2004 gets its own class.
    void interfaceClassesInRegistrationOrder()
    {
        const std::vector<Guid> tavio = InterfaceGuidsFor(0x0971, 0x2000);
        QCOMPARE(tavio.size(), std::size_t(2));
        QCOMPARE(tavio[0].ToString(), std::string("{00873fdf-61a8-11d1-aa5e-00c04fb1728b}"));
        QCOMPARE(tavio[1].ToString(), std::string("{989d6515-e122-4442-a357-751457f102a5}"));
        QVERIFY(InterfaceGuidsFor(0x0971, 0x2003).empty());
        QCOMPARE(DeviceInterfaceClassFor(0x0971, 0x2003), GUID_DEVINTERFACE_USB_DEVICE);
        QCOMPARE(DeviceInterfaceClassFor(0x0971, 0x2004).ToString(),
                 std::string("{baa97e70-aff9-483f-b425-6790b62c7f5a}"));
    }

    // Both 0 and anything past 7, up to 0xFFFFFFFF, give an empty name. Type 4 borrows the Gantro
    // name.
    void names_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << 0u << QString();
        QTest::newRow("Tavio") << 1u << "Tavio";
        QTest::newRow("table with a Tavio is a Gantro") << 4u << "Gantro";
        QTest::newRow("Lumeno") << 7u << "Lumeno";
        QTest::newRow("beyond the table") << 8u << QString();
        QTest::newRow("huge") << 0xFFFFFFFFu << QString();
    }
    void names()
    {
        QFETCH(unsigned, type);
        QFETCH(QString, name);
        QCOMPARE(DeviceTypeName(type), name);
    }

    // The ids must sit in the second non-empty field between '#' signs, as vid_ then &pid_, in hex
    // of either case. Text after the pid digits, such as &mi_00, is ignored.
    void parseVidPid_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<int>("productId");
        const QString tail = "#1-1.4#{00873fdf-61a8-11d1-aa5e-00c04fb1728b}";
        QTest::newRow("usual") << "\\\\?\\usb#vid_0971&pid_2000" + tail << true << 0x0971 << 0x2000;
        QTest::newRow("capitals") << "\\\\?\\USB#VID_0971&PID_2001" + tail << true << 0x0971 << 0x2001;
        QTest::newRow("hex letters") << "\\\\?\\usb#vid_AbCd&pid_ef01" + tail << true << 0xabcd << 0xef01;
        QTest::newRow("interface suffix ignored") << "x#vid_0971&pid_2004&mi_00#y" << true << 0x0971 << 0x2004;
        QTest::newRow("empty fields dropped") << "##usb##vid_0971&pid_2003" << true << 0x0971 << 0x2003;
        QTest::newRow("only two fields") << "usb#vid_1&pid_2" << true << 1 << 2;
        QTest::newRow("no second field") << "\\\\?\\usb" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("only hashes") << "####" << false << 0 << 0;
        QTest::newRow("product missing") << "usb#vid_0971#x" << false << 0 << 0;
        QTest::newRow("product id empty") << "usb#vid_0971&pid_#x" << false << 0 << 0;
        QTest::newRow("vendor not hex") << "usb#vid_zz&pid_2000#x" << false << 0 << 0;
        QTest::newRow("fields swapped") << "usb#pid_2000&vid_0971#x" << false << 0 << 0;
        QTest::newRow("ids in third field") << "usb#x#vid_0971&pid_2000" << false << 0 << 0;
        QTest::newRow("blank before digits") << "usb#vid_ 971&pid_2000" << false << 0 << 0;
        QTest::newRow("sign") << "usb#vid_-971&pid_2000" << false << 0 << 0;
        // The limit is on the value, not the digit count: 0x10971 exceeds 0xFFFF, while 000000971
        // passes as 0x0971.
        QTest::newRow("wider than 16 bits") << "usb#vid_10971&pid_2000" << false << 0 << 0;
        // Five thousand digits must be rejected without the accumulated value overflowing.
        QTest::newRow("endless digits") << "usb#vid_" + QString(5000, '9') + "&pid_1" << false << 0 << 0;
        QTest::newRow("leading zeros") << "usb#vid_000000971&pid_0002000" << true << 0x0971 << 0x2000;
        QTest::newRow("artificial path") << "/USB/Ulo_3" << false << 0 << 0;
    }
    // The outputs are compared only on success. The test makes no claim about them after a failed
    // parse.
    void parseVidPid()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        int vendorId = -1;
        int productId = -1;
        QCOMPARE(ParseVidPid(path.toStdString(), vendorId, productId), ok);
        if (ok) {
            QTEST(vendorId, "vendorId");
            QTEST(productId, "productId");
        }
    }

    // MakeDevicePath lowercases the instance part, so "Bench-3.1" becomes "bench-3.1", and appends
    // the class in braces. InterfaceClassOfPath fails when the path has no class field.
    void pathsRoundTrip()
    {
        const Guid gantro = DeviceInterfaceClassFor(0x0971, 0x2004);
        const std::string path = MakeDevicePath(0x0971, 0x2004, "Bench-3.1", gantro);
        QCOMPARE(path, std::string("\\\\?\\usb#vid_0971&pid_2004#bench-3.1#{baa97e70-aff9-483f-b425-6790b62c7f5a}"));
        int vendorId = 0;
        int productId = 0;
        QVERIFY(ParseVidPid(path, vendorId, productId));
        QCOMPARE(UsbIds({vendorId, productId}), (UsbIds{0x0971, 0x2004}));
        Guid pathClass;
        QVERIFY(InterfaceClassOfPath(path, pathClass));
        QCOMPARE(pathClass, gantro);
        QVERIFY(!InterfaceClassOfPath("usb#vid_0971&pid_2004#1-1", pathClass));
        // Guid::Parse rejects a class with a digit missing or with a wrong separator, and accepts
        // capitals.
        QVERIFY(!Guid::Parse("{baa97e70-aff9-483f-b425-6790b62c7f5}", pathClass));
        QVERIFY(!Guid::Parse("{baa97e70+aff9-483f-b425-6790b62c7f5a}", pathClass));
        QVERIFY(Guid::Parse("{BAA97E70-AFF9-483F-B425-6790B62C7F5A}", pathClass));
        QCOMPARE(pathClass, gantro);
    }

    void artificialDevices_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty list") << 0 << 2 << "/USB/Ulo_0" << "Dev 2 #0";
        QTest::newRow("two entries") << 2 << 4 << "/USB/Ulo_2" << "Dev 4 #2";
        QTest::newRow("four entries") << 4 << 6 << "/USB/Ulo_4" << "Dev 6 #4";
        QTest::newRow("five entries") << 5 << 7 << "/USB/Ulo_5" << "Dev 7 #5";
        QTest::newRow("six entries wrap") << 6 << 2 << "/USB/Ulo_6" << "Dev 2 #6";
        QTest::newRow("no fill") << 123 << 5 << "/USB/Ulo_123" << "Dev 5 #123";
    }
    // With n = 123, 123 % 6 = 3 gives type 5. The path and the name carry n itself, not n % 6.
    void artificialDevices()
    {
        QFETCH(int, n);
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ArtificialDeviceType(n), type);
        QCOMPARE(ArtificialDevicePath(n), path);
        QCOMPARE(ArtificialDeviceName(n), name);
    }
};

QTEST_GUILESS_MAIN(DeviceTypesTest)
#include "tst_devicetypes.moc"
