// The real USB bus through libudev, over umockdev's mock /sys and uevents:
// enumeration, sibling lookup and arrival and removal events.

#include "DeviceManager.h"
#include "UmockdevMain.h"
#include "VirtualBus.h"

#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

const char* const tavioClass = "{00873fdf-61a8-11d1-aa5e-00c04fb1728b}";
const char* const gantroClass = "{baa97e70-aff9-483f-b425-6790b62c7f5a}";
const char* const usbDeviceClass = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

std::string Path(const char* ids, const char* instance, const char* interfaceClass)
{
    return std::string("\\\\?\\usb#") + ids + "#" + instance + "#" + interfaceClass;
}

QList<int> Types(const DeviceManager& manager)
{
    QList<int> types;
    for (const DeviceEntry& entry : manager.Devices())
        types << entry.type;
    return types;
}

} // namespace

class UdevTest : public QObject
{
    Q_OBJECT

    UMockdevTestbed* testbed = nullptr;

    // A USB device as the kernel shows it; the class names a udev rule's choice.
    QString AddUsb(const char* name, const QString& parent, const char* vendor, const char* product,
                   const char* interfaceClass = nullptr)
    {
        const std::string productProperty = std::string(vendor).erase(0, std::string(vendor).find_first_not_of('0'))
                                            + "/" + product + "/100";
        // Attributes and properties are two lists, each ended by nullptr; without an interface
        // class the property name is nullptr, which ends the property list early so the trailing
        // class and nullptr are never read. An empty parent makes a top-level device.
        gchar* syspath = umockdev_testbed_add_device(
            testbed, "usb", name, parent.isEmpty() ? nullptr : qPrintable(parent),
            "idVendor", vendor, "idProduct", product, nullptr,
            "DEVTYPE", "usb_device", "PRODUCT", productProperty.c_str(),
            interfaceClass ? "KALVEX_INTERFACE_CLASS" : nullptr, interfaceClass, nullptr);
        // The syspath is allocated by umockdev and freed right after the copy.
        const QString result = QString::fromUtf8(syspath);
        g_free(syspath);
        return result;
    }

private slots:
    // Each test gets a fresh mock /sys, and the virtual bus is emptied so bench instruments of an
    // earlier test do not appear in ConnectedDevicePaths.
    void init()
    {
        testbed = umockdev_testbed_new();
        QVERIFY(testbed);
        Kalvex::Bench::VirtualBus::Instance().Clear();
    }

    void cleanup()
    {
        // Work queued on the global pool is waited for before the testbed is released, so nothing
        // still reads the mock /sys after it is gone.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        g_clear_object(&testbed);
    }

    void enumeratesByIdsAndFindsSiblingsThroughTheParent()
    {
        // Siblings share the hub 1-1 under root 1; the Tavio 2-1 under root 2 has none, and 1-4
        // carries the Tavio's product id under another vendor.
        const QString root1 = AddUsb("usb1", {}, "1d6b", "0002");
        const QString root2 = AddUsb("usb2", {}, "1d6b", "0003");
        const QString hub = AddUsb("1-1", root1, "05e3", "0610");
        AddUsb("1-1.1", hub, "0971", "2004");
        AddUsb("1-1.2", hub, "0971", "2000");
        AddUsb("1-1.3", hub, "0971", "2003");
        AddUsb("2-1", root2, "0971", "2000");
        AddUsb("1-4", root1, "1234", "2000", "{00873FDF-61A8-11D1-AA5E-00C04FB1728B}");

        const std::string tableTavio = Path("vid_0971&pid_2000", "1-1.2", tavioClass);
        const std::string loneTavio = Path("vid_0971&pid_2000", "2-1", tavioClass);
        const std::string gantro = Path("vid_0971&pid_2004", "1-1.1", gantroClass);
        const std::string lumeno = Path("vid_0971&pid_2003", "1-1.3", usbDeviceClass);

        // Both ids must match: 1-4 has product 2000 but vendor 1234, so only the two 0971 devices
        // come back, the hub's first.
        QCOMPARE(FindDevicePaths(0x0971, 0x2000), (std::vector<std::string>{tableTavio, loneTavio}));
        QCOMPARE(FindDevicePaths(0x0971, 0x2004), std::vector<std::string>{gantro});
        QCOMPARE(FindDevicePaths(0x0971, 0x2003), std::vector<std::string>{lumeno});
        // No device has product 2007 here, so the result is empty rather than a failure.
        QCOMPARE(FindDevicePaths(0x0971, 0x2007), std::vector<std::string>{});
        QCOMPARE(ConnectedDevicePaths(DeviceTypes::Lumeno), QStringList{QString::fromStdString(lumeno)});

        // Siblings are found through the shared parent 1-1: 1-1.2 leads to 1-1.1 and back.
        QCOMPARE(FindSiblingDevicePath(tableTavio, 0x0971, 0x2004), gantro);
        QCOMPARE(FindSiblingDevicePath(gantro, 0x0971, 0x2000), tableTavio);
        // 2-1's parent is root 2, which has no 2004 child.
        QCOMPARE(FindSiblingDevicePath(loneTavio, 0x0971, 0x2004), std::string());
        // A product without a class is matched by the generic class and its ids.
        QCOMPARE(FindSiblingDevicePath(gantro, 0x0971, 0x2003), lumeno);
        QCOMPARE(FindSiblingDevicePath(gantro, 0x0971, 0x2005), std::string());
        // The instance 9-9 is absent from /sys, so no parent can be found.
        QCOMPARE(FindSiblingDevicePath(Path("vid_0971&pid_2000", "9-9", tavioClass), 0x0971, 0x2004),
                 std::string());
        QCOMPARE(FindSiblingDevicePath("garbage", 0x0971, 0x2004), std::string());
    }

    // Udev and the virtual bus are asked together; the udev path comes first and the bench path
    // second.
    void bothBusesAnswerAtOnce()
    {
        const QString root = AddUsb("usb1", {}, "1d6b", "0002");
        AddUsb("1-2", root, "0971", "2007");
        Kalvex::Bench::VirtualInstrument dialto;
        dialto.deviceType = DeviceTypes::Dialto;
        QVERIFY(Kalvex::Bench::VirtualBus::Instance().Add(dialto));
        const QStringList paths = ConnectedDevicePaths(DeviceTypes::Dialto);
        QCOMPARE(paths.size(), 2);
        QVERIFY(paths[0].contains("#1-2#"));
        QVERIFY(paths[1].contains("#bench-"));
    }

    void eventsOfWatchedProductsReachTheList()
    {
        const QString root = AddUsb("usb1", {}, "1d6b", "0002");
        const QString hub = AddUsb("1-1", root, "05e3", "0610");
        AddUsb("1-1.1", hub, "0971", "2004");

        DeviceManager manager;
        // Devices already present are found by the initial scan; later ones only through uevents.
        manager.StartListening();
        // Listening is asynchronous, so the list is polled until it matches.
        QTRY_COMPARE(Types(manager), QList<int>{DeviceTypes::Gantro});

        const QString tavio = AddUsb("1-1.2", hub, "0971", "2000");
        // Adding a device to the mock /sys alone tells no listener; the uevent does.
        umockdev_testbed_uevent(testbed, qPrintable(tavio), "add");
        // A Tavio next to a Gantro merges into the Gantro's entry instead of adding its own, and
        // its path becomes that entry's innerUsbPath.
        QTRY_COMPARE(Types(manager), QList<int>{DeviceTypes::GantroWithTavio});
        QCOMPARE(manager.Devices().first().innerUsbPath,
                 QString::fromStdString(Path("vid_0971&pid_2000", "1-1.2", tavioClass)));

        // Another vendor's device on a registered class still comes through;
        // unwatched ids on the generic class and interfaces do not.
        const QString foreign = AddUsb("1-3", root, "1234", "5678", "{baa97e70-aff9-483f-b425-6790b62c7f5a}");
        umockdev_testbed_uevent(testbed, qPrintable(foreign), "add");
        // Product 2005 is not watched, so its event adds no entry; nor does the usb_interface
        // child of the Tavio below.
        const QString unwatched = AddUsb("1-4", root, "0971", "2005");
        umockdev_testbed_uevent(testbed, qPrintable(unwatched), "add");
        const gchar* interfaceSyspath = umockdev_testbed_add_device(
            testbed, "usb", "1-1.2:1.0", qPrintable(tavio), "bInterfaceClass", "ff", nullptr,
            "DEVTYPE", "usb_interface", "PRODUCT", "971/2000/100", nullptr);
        umockdev_testbed_uevent(testbed, interfaceSyspath, "add");
        // The cast drops the const from the returned syspath so it can be freed.
        g_free((gchar*)interfaceSyspath);
        const QString lumeno = AddUsb("1-5", root, "0971", "2003");
        umockdev_testbed_uevent(testbed, qPrintable(lumeno), "add");
        // Events come in order: once the Lumeno is listed, the others were seen.
        QTRY_COMPARE(Types(manager), (QList<int>{DeviceTypes::GantroWithTavio, DeviceTypes::Unknown,
                                                 DeviceTypes::Lumeno}));
        // The foreign device is listed with its own ids and the registered class in lower case,
        // although it was announced in lower case too.
        QCOMPARE(manager.Devices().at(1).usbPath,
                 QString::fromStdString(Path("vid_1234&pid_5678", "1-3", gantroClass)));

        // The Tavio is still in /sys when its removal comes; the merged entry falls back to a
        // plain Gantro.
        umockdev_testbed_uevent(testbed, qPrintable(tavio), "remove");
        QTRY_COMPARE(Types(manager), (QList<int>{DeviceTypes::Gantro, DeviceTypes::Unknown,
                                                 DeviceTypes::Lumeno}));
        // The Lumeno's change event comes before its removal, and the list must still end up
        // without it.
        umockdev_testbed_remove_device(testbed, qPrintable(tavio));
        umockdev_testbed_uevent(testbed, qPrintable(lumeno), "change");
        umockdev_testbed_uevent(testbed, qPrintable(lumeno), "remove");
        QTRY_COMPARE(Types(manager), (QList<int>{DeviceTypes::Gantro, DeviceTypes::Unknown}));
    }

    void aRemovalStillNamesTheDeviceWhenItsAttributesAreGone()
    {
        const QString root = AddUsb("usb1", {}, "1d6b", "0002");
        DeviceManager manager;
        manager.StartListening();
        // The initial scan must finish first, so the Rolvo arrives only through its event and not
        // through the scan as well.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        const QString rolvo = AddUsb("1-7", root, "0971", "2006");
        umockdev_testbed_uevent(testbed, qPrintable(rolvo), "add");
        QTRY_COMPARE(Types(manager), QList<int>{DeviceTypes::Rolvo});
        // As after an unplug: /sys no longer has the ids, the event still has PRODUCT.
        umockdev_testbed_set_attribute(testbed, qPrintable(rolvo), "idVendor", "");
        umockdev_testbed_set_attribute(testbed, qPrintable(rolvo), "idProduct", "");
        umockdev_testbed_uevent(testbed, qPrintable(rolvo), "remove");
        QTRY_COMPARE(Types(manager), QList<int>{});
    }

    void anEmptyBusIsSilent()
    {
        // The lookup on an empty bus returns an empty vector, and the manager's scan leaves the
        // list empty.
        QCOMPARE(FindDevicePaths(0x0971, 0x2000), std::vector<std::string>{});
        DeviceManager manager;
        manager.StartListening();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QVERIFY(manager.Devices().isEmpty());
    }
};

KALVEX_UMOCKDEV_TEST_MAIN(UdevTest)
#include "tst_udev.moc"
