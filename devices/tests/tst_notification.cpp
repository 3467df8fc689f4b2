// The notifier's filter: which arrivals and removals reach the callback, and
// with which arguments; stopping it while a callback is stuck or from inside
// a callback.

#include "PnPNotificator.h"
#include "USBNotification_Udev.h"
#include "VirtualBus.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Class strings are written in the lower-case braced form, because reported paths are compared
// with them as text.
const char* const tavioClass = "{00873fdf-61a8-11d1-aa5e-00c04fb1728b}";
const char* const gantroClass = "{baa97e70-aff9-483f-b425-6790b62c7f5a}";
const char* const usbDeviceClass = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const char* const volumeClass = "{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}";

// Records the arguments of one callback. The callback's last string argument is not kept.
struct Call
{
    int vendorId;
    int productId;
    int kind;
    std::string path;
};

// Every registered product, as the device manager watches them.
std::vector<UsbIds> WatchedProducts()
{
    // Collects the ids of every registered type, in registry order.
    std::vector<UsbIds> ids;
    for (int type : RegisteredDeviceTypes())
        ids.push_back(IdsOfDeviceType(type));
    return ids;
}

// The result of Parse is ignored, so text that does not parse yields a default Guid.
Guid ClassOf(const char* text)
{
    Guid guid;
    Guid::Parse(text, guid);
    return guid;
}

} // namespace

class NotificationTest : public QObject
{
    Q_OBJECT

private slots:
    // Kind 1 is an arrival, 0 a removal, and 2 is dropped. A class that is registered counts even
    // for another vendor's ids. The generic USB device class counts only for watched ids. Vendor
    // id 0 and ids that do not parse are dropped.
    void filter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interfaceClass");
        QTest::addColumn<bool>("reported");
        const QString tail = "#1-1#";
        QTest::newRow("Tavio arrives") << 1 << "\\\\?\\usb#vid_0971&pid_2000" + tail + tavioClass << tavioClass << true;
        QTest::newRow("Tavio leaves") << 0 << "\\\\?\\usb#vid_0971&pid_2000" + tail + tavioClass << tavioClass << true;
        QTest::newRow("another vendor on a registered class")
            << 1 << "\\\\?\\usb#vid_1234&pid_5678" + tail + gantroClass << gantroClass << true;
        QTest::newRow("Lumeno on the generic class")
            << 1 << "\\\\?\\usb#vid_0971&pid_2003" + tail + usbDeviceClass << usbDeviceClass << true;
        QTest::newRow("unwatched ids on the generic class")
            << 1 << "\\\\?\\usb#vid_0971&pid_2005" + tail + usbDeviceClass << usbDeviceClass << false;
        QTest::newRow("a class nobody registered")
            << 1 << "\\\\?\\usb#vid_0971&pid_2000" + tail + volumeClass << volumeClass << false;
        QTest::newRow("ids that do not parse") << 1 << QString("\\\\?\\usb#garbage#x") << tavioClass << false;
        QTest::newRow("vendor id zero") << 1 << "\\\\?\\usb#vid_0000&pid_2000" + tail + tavioClass << tavioClass << false;
        QTest::newRow("neither arrival nor removal") << 2 << "\\\\?\\usb#vid_0971&pid_2000" + tail + tavioClass << tavioClass << false;
    }
    // Calls HandlePnPEvent directly, so the filter is tested without any bus. The reported ids
    // must equal what ParseVidPid reads from the same path.
    void filter()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, interfaceClass);
        QFETCH(bool, reported);
        USBNotification_Udev notification;
        std::vector<Call> calls;
        notification.Start(WatchedProducts(), [&calls](int vendorId, int productId, int eventKind, const std::string& p, const std::string&) {
            calls.push_back({vendorId, productId, eventKind, p});
        });
        notification.HandlePnPEvent(kind, path.toStdString(), ClassOf(qPrintable(interfaceClass)));
        QCOMPARE(calls.size(), std::size_t(reported ? 1 : 0));
        if (reported) {
            int vendorId = 0;
            int productId = 0;
            QVERIFY(ParseVidPid(path.toStdString(), vendorId, productId));
            QCOMPARE(calls[0].vendorId, vendorId);
            QCOMPARE(calls[0].productId, productId);
            QCOMPARE(calls[0].kind, kind);
            QCOMPARE(calls[0].path, path.toStdString());
        }
    }

    // Both the ids and the class in the reported path come out lower-cased.
    void pathsAreReportedInLowerCase()
    {
        USBNotification_Udev notification;
        std::string reported;
        notification.Start(WatchedProducts(), [&](int, int, int, const std::string& path, const std::string&) { reported = path; });
        notification.HandlePnPEvent(1, "\\\\?\\USB#VID_0971&PID_2004#1-1#{BAA97E70-AFF9-483F-B425-6790B62C7F5A}",
                                    ClassOf(gantroClass));
        QCOMPARE(reported, std::string("\\\\?\\usb#vid_0971&pid_2004#1-1#") + gantroClass);
    }

    // While running, a second Start is ignored: the first id list and the first callback stay, so
    // the Lumeno event reaches neither callback.
    void aSecondStartChangesNothing()
    {
        USBNotification_Udev notification;
        int first = 0;
        int second = 0;
        notification.Start({{0x0971, 0x2000}}, [&](int, int, int, const std::string&, const std::string&) { ++first; });
        notification.Start({{0x0971, 0x2003}}, [&](int, int, int, const std::string&, const std::string&) { ++second; });
        QCOMPARE(notification.WatchedIds(), (std::vector<UsbIds>{{0x0971, 0x2000}}));
        notification.HandlePnPEvent(1, std::string("x#vid_0971&pid_2000#1-1#") + tavioClass, ClassOf(tavioClass));
        notification.HandlePnPEvent(1, std::string("x#vid_0971&pid_2003#1-2#") + usbDeviceClass, ClassOf(usbDeviceClass));
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
    }

    // A callback that does not come back must not hold up Stop() beyond its
    // time limit; the thread, left behind, then finishes without touching
    // the notifier that is gone by then.
    void aStuckCallbackIsLeftBehindInTime()
    {
        Kalvex::Bench::VirtualBus::Instance().Clear();
        // A short limit keeps the test quick. It is set back to 10000 ms at the end so later tests
        // get the usual limit.
        PnPNotificator::SetStopTimeout(std::chrono::milliseconds(300));
        // What the stuck callback uses is its own, so that it outlives this
        // function whatever the abandoned thread does afterwards.
        struct Stuck
        {
            QSemaphore release;
            std::atomic<bool> entered{false};
        };
        auto stuck = std::make_shared<Stuck>();
        QSemaphore& release = stuck->release;
        std::atomic<bool>& entered = stuck->entered;
        auto done = std::make_shared<std::atomic<bool>>(false);
        struct Token
        {
            std::shared_ptr<std::atomic<bool>> done;
            ~Token() { *done = true; }
        };
        {
            // The lambda holds the only other copy of token. Once it is reset below, done turns
            // true only when the callback's copies are destroyed.
            auto token = std::make_shared<Token>(Token{done});
            auto notification = std::make_unique<USBNotification_Udev>();
            notification->Start(WatchedProducts(), [stuck, token](int, int, int, const std::string&, const std::string&) {
                stuck->entered = true;
                stuck->release.acquire();
            });
            token.reset();
            Kalvex::Bench::VirtualInstrument dialto;
            dialto.deviceType = DeviceTypes::Dialto;
            QVERIFY(Kalvex::Bench::VirtualBus::Instance().Add(dialto));
            QTRY_VERIFY(entered);
            // Stopping past the limit logs a warning, which is expected here instead of failing
            // the test.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not end within 300 ms"));
            QElapsedTimer stopping;
            stopping.start();
            // Destroying the notifier stops it. The stuck callback must not hold this up beyond
            // the limit, checked loosely against 5 s.
            notification.reset();
            QVERIFY2(stopping.elapsed() < 5000, qPrintable(QString::number(stopping.elapsed())));
        }
        // Only now does the callback return. done proves the abandoned thread let go of its
        // copies.
        release.release();
        QTRY_VERIFY(*done); // the callback has returned and its copies are gone
        PnPNotificator::SetStopTimeout(std::chrono::milliseconds(10000));
    }

    void aCallbackMayStopOrReleaseItsNotifier_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("stops it") << false;
        QTest::newRow("releases the last reference") << true;
    }
    // The callback stops the notifier, or drops the last shared reference to it, from inside its
    // first call. The calls++ > 0 test makes any later call return at once, and the count shows
    // none arrive.
    void aCallbackMayStopOrReleaseItsNotifier()
    {
        QFETCH(bool, release);
        Kalvex::Bench::VirtualBus::Instance().Clear();
        auto notification = std::make_shared<USBNotification_Udev>();
        std::atomic<int> calls{0};
        notification->Start(WatchedProducts(), [&](int, int, int, const std::string&, const std::string&) {
            if (calls++ > 0)
                return;
            if (release)
                notification.reset();
            else
                notification->Stop();
        });
        Kalvex::Bench::VirtualInstrument rolvo;
        rolvo.deviceType = DeviceTypes::Rolvo;
        for (int i = 0; i < 3; ++i)
            QVERIFY(Kalvex::Bench::VirtualBus::Instance().Add(rolvo));
        QTRY_COMPARE(calls.load(), 1);
        QTest::qWait(50); // later events would show up here
        QCOMPARE(calls.load(), 1);
        // Only the release case leaves the shared pointer null.
        QCOMPARE(notification == nullptr, release);
    }

    // An empty id list or a null callback leaves nothing running, as the empty WatchedIds shows.
    void emptyArgumentsStartNothing()
    {
        USBNotification_Udev notification;
        notification.Start({}, [](int, int, int, const std::string&, const std::string&) {});
        QVERIFY(notification.WatchedIds().empty());
        notification.Start({{0x0971, 0x2000}}, nullptr);
        QVERIFY(notification.WatchedIds().empty());
        // Still startable afterwards; stopping twice is harmless.
        notification.Start({{0x0971, 0x2000}}, [](int, int, int, const std::string&, const std::string&) {});
        QCOMPARE(notification.WatchedIds().size(), std::size_t(1));
        notification.Stop();
        notification.Stop();
    }
};

QTEST_GUILESS_MAIN(NotificationTest)
#include "tst_notification.moc"
