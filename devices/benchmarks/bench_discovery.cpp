// Prints how fast discovery answers: a virtual plug and a udev uevent until
// DeviceEvent() runs on the GUI thread, enumerating 200 virtual instruments,
// and reading, loading and listing benches of 1,000 to 5,000 instruments
// (without ids, a quarter of them Tavios on Gantros). Figures only; a slow
// machine never fails it.

#include "../tests/UmockdevMain.h"
#include "BenchConfiguration.h"
#include "DeviceManager.h"
#include "VirtualBus.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using Kalvex::Bench::VirtualBus;
using Kalvex::Bench::VirtualInstrument;

namespace {

// Sorts its own copy of the samples and reads fixed ranks: with n=200 the median is ms[100], p90
// is ms[180] and max the last; with one sample all three are that sample.
void Report(const char* what, std::vector<double> ms, const char* target)
{
    if (ms.empty()) {
        std::printf("%-58s no samples\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (n=%zu, target: %s)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size(), target);
    std::fflush(stdout);
}

// Times `rounds` actions, each until one DeviceEvent() has run on this thread.
std::vector<double> TimeToDeviceEvent(DeviceManager& manager, int rounds, const std::function<void(int)>& act)
{
    std::vector<double> samples;
    // Because the receiver belongs to this thread, the lambda runs here, so samples and loop are
    // touched by one thread only.
    QObject receiver; // lives on the GUI thread: the signal arrives queued
    QElapsedTimer clock;
    QEventLoop loop;
    // Caps each wait at 5000 ms, so a lost event ends the run instead of hanging it.
    QTimer limit; // every wait is bounded
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&manager, &DeviceManager::DeviceEvent, &receiver, [&] {
        samples.push_back(clock.nsecsElapsed() / 1e6);
        loop.quit();
    });
    // Samples stay ordered by round. A round with no event stops the loop early, so the caller
    // sees fewer samples than rounds and its size check fails.
    for (int round = 0; round < rounds; ++round) {
        const std::size_t before = samples.size();
        // Starts before act, so each sample includes the plug or uevent itself, not just the
        // delivery.
        clock.start();
        act(round);
        // An event delivered while act was still running already counts, and no wait is started
        // for it.
        if (samples.size() == before) {
            limit.start(5000);
            loop.exec();
            limit.stop();
        }
        if (samples.size() == before)
            break;
    }
    return samples;
}

VirtualInstrument Make(int type)
{
    VirtualInstrument instrument;
    instrument.deviceType = type;
    return instrument;
}

} // namespace

class DiscoveryBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void init() { VirtualBus::Instance().Clear(); }

    void virtualPlugToDeviceEvent()
    {
        VirtualInstrument lumeno = Make(DeviceTypes::Lumeno);
        lumeno.id = "lumeno";
        lumeno.connected = false;
        // Added unplugged, so the first, even round is an arrival and the 200 rounds make 100 plug
        // and unplug pairs.
        QVERIFY(VirtualBus::Instance().Add(lumeno));
        DeviceManager manager;
        manager.StartListening();
        // Waits for the work StartListening leaves on the global thread pool, so the first sample
        // is not held up behind it.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        const auto samples = TimeToDeviceEvent(manager, 200, [](int round) {
            if (round % 2 == 0)
                VirtualBus::Instance().Plug("lumeno");
            else
                VirtualBus::Instance().Unplug("lumeno");
        });
        Report("virtual plug -> DeviceEvent() on the GUI thread", samples, "median < 20 ms");
        QCOMPARE(samples.size(), std::size_t(200));
    }

    void ueventToDeviceEvent()
    {
        UMockdevTestbed* testbed = umockdev_testbed_new();
        // A root hub, usb1, with the watched device 1-2 under it. That gives the device a parent,
        // as on real hardware.
        gchar* root = umockdev_testbed_add_device(testbed, "usb", "usb1", nullptr, "idVendor", "1d6b",
                                                  "idProduct", "0002", nullptr, "DEVTYPE", "usb_device", nullptr);
        // PRODUCT is set as well: on removal ReadIds falls back to it ("971/2007/100") when the
        // sysfs attributes cannot be read.
        gchar* dialto = umockdev_testbed_add_device(testbed, "usb", "1-2", root, "idVendor", "0971",
                                                    "idProduct", "2007", nullptr, "DEVTYPE", "usb_device",
                                                    "PRODUCT", "971/2007/100", nullptr);
        {
            DeviceManager manager;
            manager.StartListening();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
            const auto samples = TimeToDeviceEvent(manager, 200, [&](int round) {
                // The device exists from the start, so even rounds remove it and odd rounds add it
                // back.
                umockdev_testbed_uevent(testbed, dialto, round % 2 == 0 ? "remove" : "add");
            });
            Report("udev uevent (umockdev) -> DeviceEvent() on the GUI thread", samples, "median < 20 ms");
            QCOMPARE(samples.size(), std::size_t(200));
        }
        // Freed only after the inner block has destroyed the manager, so its udev monitor never
        // outlives the testbed.
        g_free(dialto);
        g_free(root);
        g_object_unref(testbed);
    }

    void largeBenches_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1000") << 1000;
        QTest::newRow("5000") << 5000;
    }
    void largeBenches()
    {
        QFETCH(int, count);
        // Unnamed instruments, so that every id is made up; every fourth
        // pair a Gantro carrying a Tavio (named, so that it can be referred to).
        QByteArray json = "{\"instruments\": [";
        const char* const kinds[] = {"Dialto", "Rolvo", "Lumeno", "Vistro", "Tavio", "Gantro"};
        for (int i = 0; i < count; ++i) {
            if (i)
                json += ",\n";
            // Within each block of eight, entry 6 is a Gantro named g<i> and entry 7 a Tavio that
            // points at it: for example, i=6 gives g6 and i=7 gives a Tavio on g6.
            if (i % 8 == 6)
                json += QStringLiteral(R"({"id": "g%1", "type": "Gantro"})").arg(i).toUtf8();
            else if (i % 8 == 7)
                json += QStringLiteral(R"({"type": "Tavio", "table": "g%1"})").arg(i - 1).toUtf8();
            else
                json += QStringLiteral(R"({"type": "%1"})").arg(kinds[i % 6]).toUtf8();
        }
        json += "]}";

        QElapsedTimer clock;
        clock.start();
        QString error;
        const auto instruments = Kalvex::Bench::BenchConfiguration::Parse(json, "bench.json", &error);
        const double parseMs = clock.nsecsElapsed() / 1e6;
        QCOMPARE(error, QString());
        QCOMPARE(int(instruments.size()), count);
        clock.restart();
        QVERIFY(VirtualBus::Instance().Load(instruments));
        const double loadMs = clock.nsecsElapsed() / 1e6;

        DeviceManager manager;
        clock.restart();
        manager.StartListening();
        // Measures only the time spent on this thread. Listing continues on the pool and is
        // measured by listedMs.
        const double startMs = clock.nsecsElapsed() / 1e6;
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        const double listedMs = clock.nsecsElapsed() / 1e6;
        // One entry in eight is a Tavio on its Gantro, and the expected count leaves those out:
        // 1000 gives 875 and 5000 gives 4375.
        QCOMPARE(manager.Devices().size(), count - count / 8);
        const QByteArray what = QByteArray::number(count) + " instruments: ";
        Report((what + "read the bench file").constData(), {parseMs}, "linear");
        Report((what + "load the bench").constData(), {loadMs}, "linear");
        Report((what + "StartListening() on the calling thread").constData(), {startMs}, "< 10 ms");
        Report((what + "StartListening() -> all listed").constData(), {listedMs}, "linear");
        manager.StopListening();
        VirtualBus::Instance().Clear();
    }

    void enumerateTwoHundredVirtualInstruments()
    {
        const int kinds[] = {DeviceTypes::Tavio, DeviceTypes::Vistro, DeviceTypes::Gantro,
                             DeviceTypes::Dialto, DeviceTypes::Rolvo, DeviceTypes::Lumeno};
        // 200 instruments over six kinds, so each kind gets 33 or 34.
        for (int i = 0; i < 200; ++i)
            QVERIFY(VirtualBus::Instance().Add(Make(kinds[i % 6])));

        std::vector<double> listing;
        for (int round = 0; round < 30; ++round) {
            QElapsedTimer clock;
            clock.start();
            std::size_t found = 0;
            // Each product's paths are looked up separately, and only their sum must equal 200. An
            // instrument found under two products would break that sum.
            for (int type : RegisteredDeviceTypes()) {
                const UsbIds ids = IdsOfDeviceType(type);
                found += FindDevicePaths(ids.vendorId, ids.productId).size();
            }
            listing.push_back(clock.nsecsElapsed() / 1e6);
            QCOMPARE(found, std::size_t(200));
        }
        Report("enumerate 200 virtual instruments (all products)", listing, "< 50 ms");

        std::vector<double> untilListed;
        DeviceManager manager;
        // StartListening runs ten times on the same manager. Each round is timed until the pool
        // drains, and the check shows that repeating it does not duplicate entries.
        for (int round = 0; round < 10; ++round) {
            QElapsedTimer clock;
            clock.start();
            manager.StartListening();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
            untilListed.push_back(clock.nsecsElapsed() / 1e6);
            QCOMPARE(manager.Devices().size(), 200);
        }
        Report("StartListening() -> 200 entries listed", untilListed, "-");
    }
};

KALVEX_UMOCKDEV_TEST_MAIN(DiscoveryBenchmark)
#include "bench_discovery.moc"
