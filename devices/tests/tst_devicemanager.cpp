// The device manager over the bench's virtual bus: listing, merging a Tavio
// into its Gantro, plugging at run time, and races with the start-up listing.

#include "BenchConfiguration.h"
#include "DeviceManager.h"
#include "VirtualBus.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

using Kalvex::Bench::VirtualBus;
using Kalvex::Bench::VirtualInstrument;

namespace {

// Builds a bus instrument from its parts. table holds the id of the instrument this one is mounted
// on, as the calls passing "g" show, and it defaults to empty. connected defaults to true.
VirtualInstrument Make(const char* id, int type, const char* table = "", bool connected = true)
{
    VirtualInstrument instrument;
    instrument.id = id;
    instrument.deviceType = type;
    instrument.table = table;
    instrument.connected = connected;
    return instrument;
}

// Looks the id up on the shared bus and returns an empty string when there is no such instrument.
// Tests check isEmpty before relying on a path.
QString PathOf(const char* id)
{
    const auto instrument = VirtualBus::Instance().Instrument(id);
    return instrument ? QString::fromStdString(instrument->path) : QString();
}

// Returns the entry types in list order. QCOMPARE on the result therefore checks order as well as
// content, e.g. {3, 2} differs from {2, 3}.
QList<int> Types(const DeviceManager& manager)
{
    QList<int> types;
    for (const DeviceEntry& entry : manager.Devices())
        types << entry.type;
    return types;
}

// Returns false at the first usbPath seen twice. The QSet keeps the check linear in the number of
// entries.
bool Unique(const QList<DeviceEntry>& entries)
{
    QSet<QString> paths;
    for (const DeviceEntry& entry : entries) {
        if (paths.contains(entry.usbPath))
            return false;
        paths.insert(entry.usbPath);
    }
    return true;
}

// Calls the slot by its name and signature with a direct connection, so it runs at once in this
// thread without any notifier. QVERIFY fails the test if the slot is not found, and returns only
// from this helper.
void Arrive(DeviceManager& manager, int type, const QString& path)
{
    QVERIFY(QMetaObject::invokeMethod(&manager, "Arrival", Qt::DirectConnection, Q_ARG(int, type),
                                      Q_ARG(QString, path)));
}

// Departure counterpart of Arrive, with the same by-name lookup. It depends on the signature
// pinned in metaObjectKeepsItsNames.
void Depart(DeviceManager& manager, int type, const QString& path)
{
    QVERIFY(QMetaObject::invokeMethod(&manager, "Departure", Qt::DirectConnection, Q_ARG(int, type),
                                      Q_ARG(QString, path)));
}

} // namespace

// Each private slot is one test case run against the process-wide VirtualBus. init() runs before
// every one of them.
class DeviceManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // Waits up to 10 s for pool tasks, such as an enumeration started by the previous test, so
    // that none is still walking the bus while it is cleared.
    void init()
    {
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        VirtualBus::Instance().Clear();
    }

    // Pins method indices relative to methodOffset: 0 is DeviceEvent(), 3 is Arrival, 4 is
    // Departure and 5 is StartListening. Arrive and Depart call slots by name, so a rename or a
    // changed parameter list fails here first.
    void metaObjectKeepsItsNames()
    {
        const QMetaObject& meta = DeviceManager::staticMetaObject;
        QCOMPARE(meta.className(), "DeviceManager");
        const int first = meta.methodOffset();
        QCOMPARE(meta.method(first).methodSignature(), QByteArray("DeviceEvent()"));
        QCOMPARE(meta.method(first + 3).methodSignature(), QByteArray("Arrival(int,QString)"));
        QCOMPARE(meta.method(first + 3).parameterNames(), (QList<QByteArray>{"xDeviceType", "xUsbPath"}));
        QCOMPARE(meta.method(first + 4).methodSignature(), QByteArray("Departure(int,QString)"));
        QCOMPARE(meta.method(first + 5).methodSignature(), QByteArray("StartListening()"));
    }

    // Loads the default bench and lets StartListening list it asynchronously, hence the QTRY
    // waits. Seven devices are found, but the Tavio merges into its Gantro as one entry of type 4.
    // The list therefore has six entries, {1, 2, 4, 5, 6, 7}, with the merged one at index 2, and
    // the spy still counts seven events.
    void theDefaultBenchIsListedWithTheTavioOnItsGantro()
    {
        QVERIFY(VirtualBus::Instance().Load(Kalvex::Bench::BenchConfiguration::DefaultInstruments()));
        DeviceManager manager;
        QSignalSpy events(&manager, &DeviceManager::DeviceEvent);
        manager.StartListening();
        QTRY_COMPARE(Types(manager), (QList<int>{1, 2, 4, 5, 6, 7}));
        const DeviceEntry table = manager.Devices().at(2);
        QCOMPARE(table.usbPath, PathOf("gantro"));
        QCOMPARE(table.innerUsbPath, PathOf("gantro-tavio"));
        QCOMPARE(table.name, QString("Gantro"));
        QCOMPARE(manager.Devices().at(0).name, QString("Tavio"));
        QTRY_COMPARE(events.count(), 7); // one per device found, merged or not
    }

    void tavioAndGantroMergeWhicheverComesFirst_data()
    {
        QTest::addColumn<bool>("tableFirst");
        QTest::newRow("table reported first") << true;
        QTest::newRow("Tavio reported first") << false;
    }
    // Feeds arrivals by hand in both orders. The lone Lumeno comes first, so the merged entry must
    // be the last of the two.
    void tavioAndGantroMergeWhicheverComesFirst()
    {
        QFETCH(bool, tableFirst);
        QVERIFY(VirtualBus::Instance().Add(Make("lone", DeviceTypes::Lumeno)));
        QVERIFY(VirtualBus::Instance().Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(VirtualBus::Instance().Add(Make("t", DeviceTypes::Tavio, "g")));
        const QString gantro = PathOf("g");
        const QString tavio = PathOf("t");
        QVERIFY(!gantro.isEmpty() && !tavio.isEmpty());

        DeviceManager manager;
        QSignalSpy events(&manager, &DeviceManager::DeviceEvent);
        Arrive(manager, DeviceTypes::Lumeno, PathOf("lone"));
        if (tableFirst) {
            Arrive(manager, DeviceTypes::Gantro, gantro);
            Arrive(manager, DeviceTypes::Tavio, tavio);
        } else {
            Arrive(manager, DeviceTypes::Tavio, tavio);
            Arrive(manager, DeviceTypes::Gantro, gantro);
        }
        // Three arrivals give three events but only two entries, because the Tavio and the Gantro
        // became one entry of type GantroWithTavio.
        QCOMPARE(events.count(), 3);
        QCOMPARE(manager.Devices().size(), 2);
        const DeviceEntry merged = manager.Devices().last();
        QCOMPARE(merged.type, int(DeviceTypes::GantroWithTavio));
        QCOMPARE(merged.usbPath, gantro);
        QCOMPARE(merged.innerUsbPath, tavio);
        QCOMPARE(merged.name, QString("Gantro"));

        // Reported again (listing and notification overlap), even once the
        // bus has moved on: nothing changes.
        Arrive(manager, DeviceTypes::Gantro, gantro);
        Arrive(manager, DeviceTypes::Tavio, tavio);
        QVERIFY(VirtualBus::Instance().Unplug("g"));
        // The Tavio is reported again after its table has left the bus, and the entry still stays
        // as merged.
        Arrive(manager, DeviceTypes::Tavio, tavio);
        QCOMPARE(manager.Devices().size(), 2);
        QCOMPARE(manager.Devices().last(), merged);
        // Three repeated arrivals add three more events, 3 + 3 = 6, so every Arrival emits an
        // event even when the list is unchanged.
        QCOMPARE(events.count(), 6);
    }

    void departuresUndoTheMerge_data()
    {
        QTest::addColumn<bool>("tavioLeaves");
        QTest::newRow("Tavio taken off") << true;
        QTest::newRow("table unplugged") << false;
    }
    // The merge is built before the spy exists, so the spy counts only the departures below.
    void departuresUndoTheMerge()
    {
        QFETCH(bool, tavioLeaves);
        QVERIFY(VirtualBus::Instance().Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(VirtualBus::Instance().Add(Make("t", DeviceTypes::Tavio, "g")));
        DeviceManager manager;
        Arrive(manager, DeviceTypes::Gantro, PathOf("g"));
        Arrive(manager, DeviceTypes::Tavio, PathOf("t"));
        QCOMPARE(Types(manager), QList<int>{4});
        QSignalSpy events(&manager, &DeviceManager::DeviceEvent);
        if (tavioLeaves) {
            Depart(manager, DeviceTypes::Tavio, PathOf("t"));
            // When the Tavio departs, the entry falls back to type 3, a plain Gantro, and keeps
            // the table's path.
            QCOMPARE(Types(manager), QList<int>{3});
            QCOMPARE(manager.Devices().first().usbPath, PathOf("g"));
        } else {
            Depart(manager, DeviceTypes::Gantro, PathOf("g"));
            QVERIFY(manager.Devices().isEmpty());
            Depart(manager, DeviceTypes::Tavio, PathOf("t")); // the hub's child follows
            QVERIFY(manager.Devices().isEmpty());
        }
        // This departure is for a path that was never listed. It removes nothing, yet it still
        // counts as an event.
        Depart(manager, DeviceTypes::Dialto, "\\\\?\\usb#vid_0971&pid_2007#nowhere#x");
        // Tavio case: its departure plus the unknown one make 2. Table case: the Gantro, the Tavio
        // and the unknown departure make 3.
        QCOMPARE(events.count(), tavioLeaves ? 2 : 3);
    }

    // A Vistro mounted on a Gantro stays a separate entry. Entries follow arrival order: {2, 3}
    // when the Vistro comes first, {3, 2} when the table does.
    void aVistroOnATableIsNeverMerged()
    {
        QVERIFY(VirtualBus::Instance().Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(VirtualBus::Instance().Add(Make("v", DeviceTypes::Vistro, "g")));
        DeviceManager vistroFirst;
        Arrive(vistroFirst, DeviceTypes::Vistro, PathOf("v"));
        Arrive(vistroFirst, DeviceTypes::Gantro, PathOf("g"));
        QCOMPARE(Types(vistroFirst), (QList<int>{2, 3}));
        DeviceManager tableFirst;
        Arrive(tableFirst, DeviceTypes::Gantro, PathOf("g"));
        Arrive(tableFirst, DeviceTypes::Vistro, PathOf("v"));
        QCOMPARE(Types(tableFirst), (QList<int>{3, 2}));
    }

    // Ids that are not registered map to type 0, yet the device is still listed, with type 0 and
    // an empty name.
    void anUnknownProductIsListedWithoutName()
    {
        VirtualInstrument stranger = Make("x", DeviceTypes::Dialto);
        stranger.vendorId = 0x1234;
        stranger.productId = 0x2007;
        QVERIFY(VirtualBus::Instance().Add(stranger));
        DeviceManager manager;
        Arrive(manager, DeviceTypeFromIds(0x1234, 0x2007), PathOf("x"));
        QCOMPARE(manager.Devices().size(), 1);
        QCOMPARE(manager.Devices().first().type, 0);
        QVERIFY(manager.Devices().first().name.isEmpty());
    }

    // Drives the bus while the manager listens, so every change arrives through notifications and
    // is awaited with QTRY.
    void pluggingAtRunTimeUpdatesTheList()
    {
        VirtualBus& bus = VirtualBus::Instance();
        QVERIFY(bus.Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(bus.Add(Make("t", DeviceTypes::Tavio, "g")));
        DeviceManager manager;
        manager.StartListening();
        QTRY_COMPARE(Types(manager), QList<int>{4});

        QVERIFY(bus.Unplug("g")); // takes the mounted Tavio with it
        QTRY_COMPARE(Types(manager), QList<int>{});
        QVERIFY(bus.Plug("g"));
        QTRY_COMPARE(Types(manager), QList<int>{4});
        QCOMPARE(manager.Devices().first().innerUsbPath, PathOf("t"));

        QVERIFY(bus.Dismount("t")); // now on a port of the computer
        // Once off its table, the Tavio becomes its own type 1 entry, appended after the now plain
        // Gantro (type 3).
        QTRY_COMPARE(Types(manager), (QList<int>{3, 1}));
        QCOMPARE(manager.Devices().last().usbPath, PathOf("t"));
        QVERIFY(bus.Mount("t", "g"));
        QTRY_COMPARE(Types(manager), QList<int>{4});
        QVERIFY(bus.Add(Make("l", DeviceTypes::Lumeno)));
        QTRY_COMPARE(Types(manager), (QList<int>{4, 7}));
        QVERIFY(bus.Remove("l"));
        QTRY_COMPARE(Types(manager), QList<int>{4});
    }

    // Waits for the start-up listing to finish before stopping. Otherwise a late listing could
    // report the Dialto added while stopped.
    void aReleasedNotifierHearsNothingUntilListeningAgain()
    {
        VirtualBus& bus = VirtualBus::Instance();
        DeviceManager manager;
        manager.StartListening();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        manager.StopListening();
        QVERIFY(bus.Add(Make("d", DeviceTypes::Dialto)));
        QTest::qWait(100);
        QVERIFY(manager.Devices().isEmpty());
        // Listening again lists the bus anew, so the Dialto added while stopped shows up as type
        // 5.
        manager.StartListening();
        QTRY_COMPARE(Types(manager), QList<int>{5});
        QVERIFY(bus.Add(Make("r", DeviceTypes::Rolvo)));
        QTRY_COMPARE(Types(manager), (QList<int>{5, 6}));
    }

    // The same manager is reused for all 15 rounds. Each round, 10 Dialtos are on the bus before
    // StartListening and 10 more are added by another thread while the listing runs. A device seen
    // both by the listing and by a notification must appear once.
    void arrivalsRacingTheStartUpListingAreListedOnce()
    {
        VirtualBus& bus = VirtualBus::Instance();
        DeviceManager manager;
        for (int round = 0; round < 15; ++round) {
            bus.Clear();
            for (int i = 0; i < 10; ++i)
                QVERIFY(bus.Add(Make("", DeviceTypes::Dialto)));
            // The added Gantros and Tavios have no table. Expecting exactly 20 entries means none
            // of them merge.
            std::thread plugger([&bus] {
                for (int i = 0; i < 10; ++i)
                    bus.Add(Make("", i % 2 ? DeviceTypes::Gantro : DeviceTypes::Tavio));
            });
            manager.StartListening();
            plugger.join();
            QTRY_COMPARE(manager.Devices().size(), 20);
            QVERIFY(Unique(manager.Devices()));
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
            QTest::qWait(20); // late duplicates would show up here
            QCOMPARE(manager.Devices().size(), 20);
        }
    }

    // Each round puts 60 instruments on the bus, alternating Rolvo and Lumeno, and unplugs them
    // from another thread while the start-up listing runs. No entry may survive for a device that
    // is already gone.
    void removalsRacingTheStartUpListingLeaveNoGhost()
    {
        VirtualBus& bus = VirtualBus::Instance();
        DeviceManager manager;
        for (int round = 0; round < 15; ++round) {
            bus.Clear();
            QStringList ids;
            for (int i = 0; i < 60; ++i) {
                VirtualInstrument instrument = Make("", i % 2 ? DeviceTypes::Lumeno : DeviceTypes::Rolvo);
                // Each instrument gets an explicit id that includes the round, so the unplugger
                // can name it and ids never repeat across rounds.
                instrument.id = QStringLiteral("r%1-%2").arg(round).arg(i);
                QVERIFY(bus.Add(instrument));
                ids << instrument.id;
            }
            std::thread unplugger([&bus, ids] {
                for (const QString& id : ids)
                    bus.Unplug(id);
            });
            manager.StartListening();
            unplugger.join();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
            // Events arrive in order: once this one is listed, all removals were seen.
            QVERIFY(bus.Add(Make("marker", DeviceTypes::Dialto)));
            QTRY_VERIFY(Types(manager).contains(DeviceTypes::Dialto));
            // After the marker shows up, it must be the only entry left.
            QCOMPARE(Types(manager), QList<int>{DeviceTypes::Dialto});
        }
    }

    // A Gantro with its Tavio plugged in and out faster than the notifier
    // follows: each event is handled as the bus was when it happened, so the
    // Tavio never shows as a tile of its own, and once the last event is
    // handled the list is exactly what is on the bus.
    void fastPluggingLeavesExactlyWhatIsOnTheBus_data()
    {
        QTest::addColumn<bool>("endsPlugged");
        QTest::newRow("ends plugged in") << true;
        QTest::newRow("ends unplugged") << false;
    }
    // Starts with a loose Vistro and a Gantro carrying its Tavio, listed as {2, 4} once the
    // initial listing is done.
    void fastPluggingLeavesExactlyWhatIsOnTheBus()
    {
        QFETCH(bool, endsPlugged);
        VirtualBus& bus = VirtualBus::Instance();
        QVERIFY(bus.Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(bus.Add(Make("t", DeviceTypes::Tavio, "g")));
        QVERIFY(bus.Add(Make("v", DeviceTypes::Vistro)));
        const QString gantro = PathOf("g");
        const QString tavio = PathOf("t");
        DeviceManager manager;
        manager.StartListening();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QTRY_COMPARE(Types(manager), (QList<int>{2, 4}));
        // Counts every event after which a standalone Tavio (type 1) is listed. The direct
        // connection runs the check inside each emission, so the list is seen as each event left
        // it.
        std::atomic<int> looseTavios{0};
        connect(&manager, &DeviceManager::DeviceEvent, &manager, [&] {
            if (Types(manager).contains(DeviceTypes::Tavio))
                ++looseTavios;
        }, Qt::DirectConnection);

        for (int round = 0; round < 3; ++round) {
            for (int cycle = 0; cycle < 300; ++cycle) {
                // Every cycle unplugs first, so g must be plugged at the start of each round. In
                // the "ends unplugged" case, the last of the 300 cycles skips the replug.
                QVERIFY(bus.Unplug("g"));
                if (cycle < 299 || endsPlugged)
                    QVERIFY(bus.Plug("g"));
            }
            // Events arrive in order: once the marker is listed, all were seen.
            const QString marker = QStringLiteral("marker%1").arg(round);
            QVERIFY(bus.Add(Make(qPrintable(marker), DeviceTypes::Dialto)));
            // This round's marker: the last round's may still be listed
            // until its removal is handled.
            const QString markerPath = PathOf(qPrintable(marker));
            const auto markerListed = [&] {
                const QList<DeviceEntry> devices = manager.Devices();
                return std::any_of(devices.begin(), devices.end(),
                                   [&](const DeviceEntry& entry) { return entry.usbPath == markerPath; });
            };
            // The long timeout covers up to 600 queued plug events that must be handled before the
            // marker.
            QTRY_VERIFY_WITH_TIMEOUT(markerListed(), 10000);
            // The expected order is the Vistro, added first, then the merged Gantro if it ended
            // plugged, then this round's marker.
            QList<DeviceEntry> expected{DeviceEntry{DeviceTypes::Vistro, PathOf("v"), "Vistro", QString()}};
            if (endsPlugged)
                expected << DeviceEntry{DeviceTypes::GantroWithTavio, gantro, "Gantro", tavio};
            expected << DeviceEntry{DeviceTypes::Dialto, markerPath, "Dialto", QString()};
            QCOMPARE(manager.Devices(), expected);
            QCOMPARE(looseTavios.load(), 0);
            QVERIFY(bus.Remove(marker));
            // The replug restores the state that the next round's first Unplug relies on.
            if (!endsPlugged)
                QVERIFY(bus.Plug("g"));
        }
    }

    // 200 Lumenos make the start-up listing take long enough that delete lands while a pool task
    // is still enumerating. The final wait checks that no task is left running.
    void destructionWaitsForAnEnumerationUnderWay()
    {
        for (int i = 0; i < 200; ++i)
            QVERIFY(VirtualBus::Instance().Add(Make("", DeviceTypes::Lumeno)));
        for (int round = 0; round < 20; ++round) {
            auto* manager = new DeviceManager;
            manager->StartListening();
            delete manager; // must neither crash nor leave a task calling into it
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    }

    // Each Add or Remove emits exactly one event, including a Remove on an empty list: 1 + 3 + 2 +
    // 1 = 7.
    void artificialDevices()
    {
        DeviceManager manager;
        QSignalSpy events(&manager, &DeviceManager::DeviceEvent);
        manager.RemoveArtificialDevice();
        QCOMPARE(events.count(), 1);
        for (int i = 0; i < 3; ++i)
            manager.AddArtificialDevice();
        // The artificial type is 2 + n % 6, where n is the list size at the time of the call, so
        // three adds give {2, 3, 4}.
        QCOMPARE(Types(manager), (QList<int>{2, 3, 4}));
        QCOMPARE(manager.Devices().at(2).usbPath, QString("/USB/Ulo_2"));
        QCOMPARE(manager.Devices().at(2).name, QString("Dev 4 #2"));
        manager.RemoveArtificialDevice();
        manager.RemoveArtificialDevice();
        manager.AddArtificialDevice();
        // Two removals leave {2}, so removal takes from the end. The next add then sees n = 1 and
        // gives type 3 at /USB/Ulo_1.
        QCOMPARE(Types(manager), (QList<int>{2, 3}));
        QCOMPARE(manager.Devices().at(1).usbPath, QString("/USB/Ulo_1"));
        QCOMPARE(events.count(), 7);
    }
};

QTEST_GUILESS_MAIN(DeviceManagerTest)
#include "tst_devicemanager.moc"
