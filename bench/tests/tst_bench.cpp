// The bench file, the virtual bus's events and the operator's panel.

#include "BenchConfiguration.h"
#include "BenchPanel.h"
#include "BenchRoster.h"
#include "DeviceTypes.h"
#include "VirtualBus.h"
#include "VirtualBusInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <poll.h>

using namespace Kalvex::Bench;

// C entry point that returns the bus's function table. The tests below drive subscriptions through
// it the way an outside client would.
extern "C" const KalvexVirtualBusInterface* KalvexVirtualBus();

namespace {

// Only id, type and table are filled in, and every other field keeps its default. The default
// empty table leaves the instrument on no table.
VirtualInstrument Make(const char* id, int type, const char* table = "")
{
    VirtualInstrument instrument;
    instrument.id = id;
    instrument.deviceType = type;
    instrument.table = table;
    return instrument;
}

// Every event waiting on a subscription, as "+path" and "-path".
QStringList Drain(const KalvexVirtualBusInterface* bus, KalvexVirtualBusSubscription* subscription)
{
    QStringList events;
    KalvexVirtualBusEvent event;
    // nextEvent returns 1 while an event is waiting, and any other result ends the loop. Arrivals
    // are written as "+path" and every other kind as "-path".
    while (bus->nextEvent(subscription, &event) == 1)
        events << (event.kind == KALVEX_VIRTUAL_BUS_ARRIVAL ? "+" : "-") + QString::fromUtf8(event.path);
    return events;
}

QString PathOf(const char* id)
{
    // The instrument must exist on the bus, because the result of Instrument(id) is dereferenced
    // without a check.
    return QString::fromStdString(VirtualBus::Instance().Instrument(id)->path);
}

} // namespace

// VirtualBus is a process-wide singleton, so init clears it before each test. Otherwise the
// instruments added by earlier tests would still be on the bus.
class BenchTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { VirtualBus::Instance().Clear(); }

    void goodFilesDescribeTheBench()
    {
        // The third instrument has no id, and its USB ids come in two forms: "0x1234" as text and
        // 8195 as a number. 8195 is 0x2003, which the check below expects.
        const QByteArray json = R"json({"instruments": [
            {"id": "table", "type": "Gantro", "serial": "G-7", "revision": "3.2", "firmware": "1.03 (259)"},
            {"id": "spectro", "type": "tavio", "table": "table"},
            {"type": "Lumeno", "connected": false, "vendorId": "0x1234", "productId": 8195}
        ]})json";
        QString error;
        const std::vector<VirtualInstrument> instruments = BenchConfiguration::Parse(json, "bench.json", &error);
        QCOMPARE(error, QString());
        QCOMPARE(instruments.size(), std::size_t(3));
        QCOMPARE(instruments[0].deviceType, int(DeviceTypes::Gantro));
        QCOMPARE(instruments[0].serial, QString("G-7"));
        QCOMPARE(instruments[0].firmware, QString("1.03 (259)"));
        // A missing firmware key leaves the field empty rather than failing the parse.
        QVERIFY(instruments[1].firmware.isEmpty());
        QCOMPARE(instruments[1].table, QString("table"));
        QVERIFY(!instruments[2].connected);
        QCOMPARE(instruments[2].vendorId, 0x1234);
        QCOMPARE(instruments[2].productId, 0x2003);

        // Load assigns each instrument a path. The unconnected third instrument is loaded but not
        // present, and the bus gives it revision "1.0" since the file names none.
        QVERIFY(VirtualBus::Instance().Load(instruments));
        QVERIFY(PathOf("spectro").endsWith(".2#{00873fdf-61a8-11d1-aa5e-00c04fb1728b}"));
        QVERIFY(!VirtualBus::Instance().Instruments()[2].present);
        QCOMPARE(VirtualBus::Instance().Instruments()[2].revision, QString("1.0"));
    }

    void badFilesAreRefusedWithPlaceAndReason_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Only the start of the message is compared, so the parser's own wording after the line
        // and column is not fixed by this row.
        QTest::newRow("syntax") << QByteArray("{\"instruments\": [\n  {\"type\": \"Tavio\",}\n]}")
                                << "bench.json: line 2, column 21: ";
        QTest::newRow("not an object") << QByteArray("[]") << "bench.json: top level: expected an object";
        QTest::newRow("unknown top key") << QByteArray(R"({"instrument": []})") << "bench.json: instrument: unknown key";
        QTest::newRow("no list") << QByteArray(R"({"instruments": 3})") << "bench.json: instruments: expected a list";
        QTest::newRow("missing type") << QByteArray(R"({"instruments": [{"id": "a"}]})")
                                      << "bench.json: instruments[0]: \"type\" is missing";
        QTest::newRow("unknown type") << QByteArray(R"({"instruments": [{"type": "Tavo"}]})")
                                      << "bench.json: instruments[0].type: unknown instrument type \"Tavo\"";
        QTest::newRow("typo in a key") << QByteArray(R"({"instruments": [{"type": "Tavio", "tabel": "x"}]})")
                                       << "bench.json: instruments[0].tabel: unknown key";
        QTest::newRow("serial is a number") << QByteArray(R"({"instruments": [{"type": "Tavio", "serial": 5}]})")
                                            << "bench.json: instruments[0].serial: expected a text";
        QTest::newRow("connected is text") << QByteArray(R"({"instruments": [{"type": "Tavio", "connected": "yes"}]})")
                                           << "bench.json: instruments[0].connected: expected true or false";
        // Ids are checked across the whole list, so the second "a" is reported at index 1 even
        // though its type differs.
        QTest::newRow("id twice") << QByteArray(R"({"instruments": [{"id": "a", "type": "Tavio"}, {"id": "a", "type": "Rolvo"}]})")
                                  << "bench.json: instruments[1].id: \"a\" is used twice";
        QTest::newRow("table unknown") << QByteArray(R"({"instruments": [{"type": "Tavio", "table": "g"}]})")
                                       << "bench.json: instruments[0].table: there is no instrument \"g\"";
        QTest::newRow("table is no Gantro") << QByteArray(R"({"instruments": [{"id": "d", "type": "Dialto"}, {"type": "Tavio", "table": "d"}]})")
                                            << "bench.json: instruments[1].table: \"d\" is not a Gantro";
        QTest::newRow("Dialto on a table") << QByteArray(R"({"instruments": [{"id": "g", "type": "Gantro"}, {"type": "Dialto", "table": "g"}]})")
                                           << "bench.json: instruments[1].table: only a Tavio or a Vistro";
        // A Gantro carries at most one instrument, so the second one mounted on "g" is refused and
        // named at index 2.
        QTest::newRow("two on one table") << QByteArray(R"({"instruments": [{"id": "g", "type": "Gantro"}, {"id": "a", "type": "Tavio", "table": "g"}, {"type": "Vistro", "table": "g"}]})")
                                          << "bench.json: instruments[2].table: Gantro \"g\" already carries \"a\"";
        QTest::newRow("id out of range") << QByteArray(R"({"instruments": [{"type": "Tavio", "vendorId": 70000, "productId": 1}]})")
                                         << "bench.json: instruments[0].vendorId: expected a USB id";
        QTest::newRow("firmware the table cannot report") << QByteArray(R"({"instruments": [{"type": "Gantro", "firmware": "1.3"}]})")
                                                          << "bench.json: instruments[0].firmware: must be a version such as";
        QTest::newRow("firmware is a number") << QByteArray(R"({"instruments": [{"type": "Rolvo", "firmware": 2}]})")
                                              << "bench.json: instruments[0].firmware: expected a text";
        QTest::newRow("vendor without product") << QByteArray(R"({"instruments": [{"type": "Tavio", "vendorId": 1}]})")
                                                << "bench.json: instruments[0]: \"vendorId\" and \"productId\" go together";
    }
    void badFilesAreRefusedWithPlaceAndReason()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        // Any refusal gives an empty list. The error starts with "Bench file " followed by the
        // file name, the place and the reason, and always ends with the same closing sentence.
        QVERIFY(BenchConfiguration::Parse(json, "bench.json", &error).empty());
        QVERIFY2(error.startsWith("Bench file " + message), qPrintable(error));
        QVERIFY(error.endsWith("The bench starts empty."));
    }

    // An id written in the file that was already made up for an instrument
    // before it: that one instrument is left out with a line that names file,
    // place and id, and what was mounted on it stands on the computer.
    // An instrument given no serial number gets one that looks like the
    // maker's for its kind (a table's must read as a number above 100).
    void madeUpSerialsAreNumbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("digits");
        // Serial is base plus port. A Tavio on port 2 would get 1300002, seven digits. The
        // Gantro's base of 20100 keeps its serial at five digits and above 100.
        QTest::newRow("Tavio") << DeviceTypes::Tavio << 1300000 << 7;
        QTest::newRow("Vistro") << DeviceTypes::Vistro << 2200000 << 7;
        QTest::newRow("Gantro") << DeviceTypes::Gantro << 20100 << 5;
        QTest::newRow("Dialto") << DeviceTypes::Dialto << 4100000 << 7;
        QTest::newRow("Rolvo") << DeviceTypes::Rolvo << 6000000 << 7;
        QTest::newRow("Lumeno") << DeviceTypes::Lumeno << 3100000 << 7;
    }
    void madeUpSerialsAreNumbers()
    {
        QFETCH(int, type);
        QFETCH(int, base);
        QFETCH(int, digits);
        QVERIFY(VirtualBus::Instance().Load({Make("first", type), Make("second", type)}));
        for (const char* id : {"first", "second"}) {
            const auto instrument = VirtualBus::Instance().Instrument(id);
            QVERIFY(instrument);
            QCOMPARE(instrument->serial, QString::number(base + instrument->port));
            QCOMPARE(int(instrument->serial.size()), digits);
        }
        // Both instruments have the same type and base, so the serials differ only because their
        // ports differ.
        QVERIFY(VirtualBus::Instance().Instrument("first")->serial != VirtualBus::Instance().Instrument("second")->serial);
    }

    void madeUpIdsNeverEmptyTheBench_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("notes");
        // instruments[0] has no id and is given "tavio-1". The Gantro that writes "tavio-1" for
        // itself is then left out, so the Vistro mounted on it is put on the computer and given
        // "vistro-1". The last Tavio gets "tavio-2".
        QTest::newRow("named after the made-up one")
            << QByteArray(R"({"instruments": [{"type": "Tavio"}, {"id": "tavio-1", "type": "Gantro"},
                                              {"type": "Vistro", "table": "tavio-1"}, {"type": "Tavio"}]})")
            << QStringList{"tavio-1", "vistro-1", "tavio-2"}
            << QStringList{"Bench file bench.json: instruments[1].id: \"tavio-1\" is already the id made up for "
                           "instruments[0], which has none; this instrument is left out.",
                           "Bench file bench.json: instruments[2].table: \"tavio-1\" is left out; this instrument "
                           "stands on the computer instead."};
        // When the written "tavio-1" comes first, the made-up id skips to "tavio-2" and nothing is
        // left out, so no notes are written.
        QTest::newRow("named before the made-up one")
            << QByteArray(R"({"instruments": [{"id": "tavio-1", "type": "Gantro"}, {"type": "Tavio"}]})")
            << QStringList{"tavio-1", "tavio-2"} << QStringList{};
    }
    void madeUpIdsNeverEmptyTheBench()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, notes);
        QString error;
        QStringList written;
        // Notes go to the fourth argument and do not refuse the file, so error stays empty.
        const std::vector<VirtualInstrument> instruments = BenchConfiguration::Parse(json, "bench.json", &error, &written);
        QCOMPARE(error, QString());
        QCOMPARE(written, notes);
        QStringList read;
        for (const VirtualInstrument& instrument : instruments) {
            read << instrument.id;
            // Neither row ends with an instrument on a table: in the first the table is left out,
            // and in the second nothing is mounted.
            QVERIFY(instrument.table.isEmpty());
        }
        QCOMPARE(read, ids);
        QVERIFY(VirtualBus::Instance().Load(instruments));
        // Load keeps every parsed instrument, so the bus holds as many as the ids read.
        QCOMPARE(int(VirtualBus::Instance().Instruments().size()), ids.size());
    }

    // Start-up moves to the program's folder; a relative name still means
    // the folder the program was started in.
    void aRelativeFileNameIsTakenFromWhereTheProgramStarted()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
        const QString fileName = dir.filePath("bench.json");
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The third instrument writes "rolvo-1", which is already the id made up for the first
        // Rolvo. That makes a left-out note and leaves two instruments.
        file.write(R"({"instruments": [{"type": "Rolvo"}, {"type": "Tavio"}, {"id": "rolvo-1", "type": "Dialto"}]})");
        file.close();
        const QString started = QDir::currentPath();
        qputenv(BenchConfiguration::fileVariable, QDir(started).relativeFilePath(fileName).toUtf8());
        QVERIFY(QDir::setCurrent(dir.filePath("elsewhere")));
        QString error;
        // ignoreMessage also fails the test if no such warning arrives, so the note must be logged
        // as a warning as well as returned in error.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("instruments\\[2\\]\\.id: \"rolvo-1\" .* left out"));
        const std::size_t count = BenchConfiguration::StartInstruments(&error).size();
        // The folder and the variable are restored before any check, because a failing QCOMPARE
        // returns at once and would otherwise leave later tests in the other folder.
        QDir::setCurrent(started);
        qunsetenv(BenchConfiguration::fileVariable);
        QCOMPARE(count, std::size_t(2));
        // The file is named by its canonical path even though the variable held a relative one.
        QVERIFY2(error.startsWith("Bench file " + QFileInfo(fileName).canonicalFilePath() + ": instruments[2].id"),
                 qPrintable(error));
    }

    void theEnvironmentNamesTheFile()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath("bench.json");
        qputenv(BenchConfiguration::fileVariable, fileName.toUtf8());
        QString error;
        // The variable names a file that does not exist yet, so the bench starts empty with a
        // "cannot be read" error.
        QVERIFY(BenchConfiguration::StartInstruments(&error).empty());
        QVERIFY2(error.contains(fileName) && error.contains("cannot be read"), qPrintable(error));

        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"instruments": [{"type": "Rolvo"}]})");
        file.close();
        QCOMPARE(BenchConfiguration::StartInstruments(&error).size(), std::size_t(1));
        // A successful start clears the error left by the previous call.
        QCOMPARE(error, QString());

        qunsetenv(BenchConfiguration::fileVariable);
        const auto defaults = BenchConfiguration::StartInstruments(&error);
        // With the variable unset, the built-in bench of seven instruments is used, and the one at
        // index 3 stands on the table "gantro".
        QCOMPARE(defaults.size(), std::size_t(7));
        QCOMPARE(defaults[3].table, QString("gantro"));
    }

    void theBusReportsChangesInHubOrder()
    {
        const KalvexVirtualBusInterface* bus = KalvexVirtualBus();
        QCOMPARE(bus->version, unsigned(KALVEX_VIRTUAL_BUS_VERSION));
        KalvexVirtualBusSubscription* subscription = bus->subscribe();
        QVERIFY(subscription);
        pollfd idle{bus->descriptor(subscription), POLLIN, 0};
        // A timeout of 0 makes poll return at once. 0 means the descriptor has no events pending.
        QCOMPARE(poll(&idle, 1, 0), 0);

        VirtualBus& vbus = VirtualBus::Instance();
        QVERIFY(vbus.Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(vbus.Add(Make("t", DeviceTypes::Tavio, "g")));
        pollfd ready{bus->descriptor(subscription), POLLIN, 0};
        QCOMPARE(poll(&ready, 1, 0), 1);
        const QString gantro = PathOf("g");
        const QString tavio = PathOf("t");
        // The table is added before its Tavio, and the arrivals come in that order.
        QCOMPARE(Drain(bus, subscription), (QStringList{"+" + gantro, "+" + tavio}));
        QCOMPARE(poll(&idle, 1, 0), 0); // drained: poll sleeps again

        // The table's hub takes its Tavio along, in port order.
        QVERIFY(vbus.Unplug("g"));
        // Unplugging the table takes its Tavio with it: the table's departure comes first, then
        // the Tavio's, and the Tavio is no longer present.
        QCOMPARE(Drain(bus, subscription), (QStringList{"-" + gantro, "-" + tavio}));
        QVERIFY(!vbus.Instrument("t")->present);
        QVERIFY(vbus.Plug("g"));
        // Each event names the hub its device hangs under: the table's own,
        // which carries its Tavio.
        KalvexVirtualBusEvent event;
        // Events are read one by one here so that each event's parent can be compared, not just
        // its path.
        QCOMPARE(bus->nextEvent(subscription, &event), 1);
        QCOMPARE(QString::fromUtf8(event.path), gantro);
        const std::string hub = event.parent;
        QVERIFY(!hub.empty() && hub != "bench");
        QCOMPARE(bus->nextEvent(subscription, &event), 1);
        QCOMPARE(QString::fromUtf8(event.path), tavio);
        QCOMPARE(std::string(event.parent), hub);

        // A replug of the table is a new enumeration of both at the same
        // paths: reported gone and back, and never absent in between.
        const int tableBefore = vbus.Instrument("g")->enumeration;
        const int tavioBefore = vbus.Instrument("t")->enumeration;
        QVERIFY(vbus.Replug("g"));
        // A replug reports both departures before both arrivals, in the same table-then-Tavio
        // order.
        QCOMPARE(Drain(bus, subscription), (QStringList{"-" + gantro, "-" + tavio, "+" + gantro, "+" + tavio}));
        QCOMPARE(vbus.Instrument("g")->enumeration, tableBefore + 1);
        QCOMPARE(vbus.Instrument("t")->enumeration, tavioBefore + 1);
        QCOMPARE(PathOf("t"), tavio);

        // Taking the Tavio off moves it to a port of the computer.
        QVERIFY(vbus.Dismount("t"));
        const QString loose = PathOf("t");
        QVERIFY(loose != tavio);
        // Dismounting gives the Tavio a new path under the computer. Only the Tavio leaves and
        // comes back, and InstrumentAt maps the new path back to "t".
        QCOMPARE(Drain(bus, subscription), (QStringList{"-" + tavio, "+" + loose}));
        QCOMPARE(vbus.InstrumentAt(loose.toStdString())->id, QString("t"));

        QString error;
        // Mount takes the instrument first and the table second, so this asks to put the Gantro on
        // the Tavio and is refused.
        QVERIFY(!vbus.Mount("g", "t", &error));
        QVERIFY(!vbus.Plug("nobody"));
        QVERIFY(!vbus.Add(Make("t", DeviceTypes::Rolvo), &error));
        QCOMPARE(error, QString("there is already an instrument \"t\""));
        VirtualInstrument oddFirmware = Make("odd", DeviceTypes::Gantro);
        oddFirmware.firmware = "1.2";
        QVERIFY(!vbus.Add(oddFirmware, &error));
        QVERIFY2(error.startsWith("firmware \"1.2\" must be a version such as"), qPrintable(error));
        // None of the refused calls above produced an event.
        QCOMPARE(Drain(bus, subscription), QStringList{});
        bus->unsubscribe(subscription);
    }

    void theTopologyMakesTableAndTavioSiblings()
    {
        VirtualBus& vbus = VirtualBus::Instance();
        QVERIFY(vbus.Add(Make("a", DeviceTypes::Tavio)));
        QVERIFY(vbus.Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(vbus.Add(Make("t", DeviceTypes::Tavio, "g")));
        const std::vector<VirtualBus::Node> nodes = vbus.PresentDevices();
        // PresentDevices lists the loose Tavio under "bench", while the Gantro and its Tavio share
        // a parent that is not "bench".
        QCOMPARE(nodes.size(), std::size_t(3));
        QCOMPARE(nodes[0].parent, std::string("bench"));
        QCOMPARE(nodes[1].parent, nodes[2].parent);
        QVERIFY(nodes[1].parent != "bench");
        // From the mounted Tavio's path, the search with these vendor and product ids finds the
        // Gantro's path. From the loose Tavio it finds nothing and returns an empty string.
        QCOMPARE(FindSiblingDevicePath(PathOf("t").toStdString(), 0x0971, 0x2004), PathOf("g").toStdString());
        QCOMPARE(FindSiblingDevicePath(PathOf("a").toStdString(), 0x0971, 0x2004), std::string());
    }

    void behavioursFollowTheirInstruments()
    {
        struct Presence : VirtualInstrumentBehaviour
        {
            QStringList seen;
            void PresenceChanged(const VirtualInstrument& instrument) override
            {
                seen << (instrument.present ? "present" : "absent");
            }
        };
        std::shared_ptr<Presence> made;
        // The factory is registered per device type and called when a Dialto is added. Its lookup
        // succeeds, so the instrument is already on the bus when the factory runs.
        VirtualBus::RegisterBehaviour(DeviceTypes::Dialto, [&made](const VirtualInstrument& instrument) {
            // A factory may look at the bus.
            if (!VirtualBus::Instance().Instrument(instrument.id))
                return std::shared_ptr<Presence>();
            made = std::make_shared<Presence>();
            return made;
        });
        VirtualBus& vbus = VirtualBus::Instance();
        QVERIFY(vbus.Add(Make("d", DeviceTypes::Dialto)));
        QVERIFY(made);
        QCOMPARE(vbus.Behaviour("d"), std::static_pointer_cast<VirtualInstrumentBehaviour>(made));
        QVERIFY(vbus.Unplug("d"));
        // PresenceChanged is called once when the instrument is added and once when it is
        // unplugged, giving "present" then "absent".
        QCOMPARE(made->seen, (QStringList{"present", "absent"}));
        QVERIFY(vbus.Remove("d"));
        QVERIFY(!vbus.Behaviour("d"));
        // Registering nullptr takes the factory away again. The factory captures the local made by
        // reference, and later tests' Dialtos must not call it.
        VirtualBus::RegisterBehaviour(DeviceTypes::Dialto, nullptr);
    }

    // A family's roster turns each change of the bus into what its
    // instruments make of it: a replug or a new path is one step that
    // leaves and comes back, a plain unplug only leaves.
    void theRosterTellsComingsAndGoings_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected"); // per change of the Tavio: L left, C came, R renewed
        QTest::newRow("unplug") << "unplug" << "L";
        QTest::newRow("plug after unplug") << "unplug plug" << "L C";
        QTest::newRow("replug") << "replug" << "LCR";
        QTest::newRow("mount: a new path") << "mount" << "LCR";
        QTest::newRow("the table's cable") << "mount unplug-table plug-table" << "LCR L C";
        QTest::newRow("removed") << "remove" << "dropped";
    }

    void theRosterTellsComingsAndGoings()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        // The roster only has to keep one shared object per instrument, so the simulated type
        // needs no members.
        struct Simulated
        {
        };
        VirtualBus& bus = VirtualBus::Instance();
        QVERIFY(bus.Load({Make("t", DeviceTypes::Tavio), Make("g", DeviceTypes::Gantro)}));
        QStringList seen;
        BenchRoster<Simulated> roster;
        BenchRoster<Simulated>::Family family;
        family.deviceTypes = {DeviceTypes::Tavio};
        family.make = [](const VirtualInstrument&) { return std::make_shared<Simulated>(); };
        // A change that is both left and came and renewed is recorded as one entry. A replug
        // therefore yields "LCR", not three entries. Unreported or empty changes are skipped.
        family.follow = [&seen](const BenchRoster<Simulated>::Change& change, bool report) {
            const QString what = QString(change.Left() ? "L" : "") + (change.Came() ? "C" : "") +
                                 (change.renewed ? "R" : "");
            if (report && !what.isEmpty())
                seen << what;
        };
        // Removing the instrument from the bus calls drop instead of follow.
        family.drop = [&seen](const auto&, const QString&, bool, bool) { seen << "dropped"; };
        roster.Follow(family);
        // The pointer is saved so the end of the test can check that every change kept the same
        // simulated object.
        const auto before = roster.Find("t");
        for (const QString& step : action.split(' ')) {
            if (step == "unplug" || step == "plug" || step == "replug")
                QVERIFY(step == "unplug" ? bus.Unplug("t") : step == "plug" ? bus.Plug("t") : bus.Replug("t"));
            else if (step == "mount")
                QVERIFY(bus.Mount("t", "g"));
            else if (step.endsWith("-table"))
                QVERIFY(step == "unplug-table" ? bus.Unplug("g") : bus.Plug("g"));
            else if (step == "remove")
                QVERIFY(bus.Remove("t"));
        }
        QCOMPARE(seen.join(' '), expected);
        // Presence must match the last recorded change. "dropped" ends with neither 'C' nor 'R',
        // so a removed Tavio counts as absent.
        QCOMPARE(roster.IsPresent("t"), expected.endsWith('C') || expected.endsWith('R'));
        // After a removal Find may return null, and then there is nothing to compare.
        if (roster.Find("t"))
            QCOMPARE(roster.Find("t"), before); // the same simulation all along
    }

    void thePanelPlaysTheOperator()
    {
        VirtualBus& vbus = VirtualBus::Instance();
        QVERIFY(vbus.Add(Make("g", DeviceTypes::Gantro)));
        QVERIFY(vbus.Add(Make("t", DeviceTypes::Tavio)));
        BenchPanel panel;
        panel.resize(640, 200);
        auto* plug = panel.findChild<QPushButton*>("plug:g");
        QVERIFY(plug);
        plug->click();
        // The plug button toggles: the first click unplugs and relabels the button "Plug in", the
        // second plugs the table back in.
        QTRY_VERIFY(!vbus.Instrument("g")->connected);
        QTRY_COMPARE(panel.findChild<QLabel*>("state:g")->text(), QString("unplugged"));
        QTRY_COMPARE(panel.findChild<QPushButton*>("plug:g")->text(), QString("Plug in"));
        panel.findChild<QPushButton*>("plug:g")->click();
        QTRY_VERIFY(vbus.Instrument("g")->present);
        QTRY_COMPARE(panel.findChild<QLabel*>("state:g")->text(), QString("connected"));

        QComboBox* table = nullptr;
        QTRY_VERIFY((table = panel.findChild<QComboBox*>("table:t")));
        // The Tavio's table combo offers two entries, and choosing index 1 mounts it on "g".
        // activated is emitted by hand because setCurrentIndex does not emit it.
        QCOMPARE(table->count(), 2);
        table->setCurrentIndex(1);
        emit table->activated(1);
        QTRY_COMPARE(vbus.Instrument("t")->table, QString("g"));
        QVERIFY(vbus.Unplug("g"));
        // When the table is unplugged, the mounted Tavio shows "table unplugged" and its combo
        // still names the table.
        QTRY_COMPARE(panel.findChild<QLabel*>("state:t")->text(), QString("table unplugged"));
        QCOMPARE(panel.findChild<QComboBox*>("table:t")->currentIndex(), 1);
        if (qEnvironmentVariableIsSet("KALVEX_BENCH_PANEL_PICTURE"))
            panel.grab().save(qEnvironmentVariable("KALVEX_BENCH_PANEL_PICTURE"));

        vbus.SetConfigurationError("Bench file x.json: line 1, column 2: broken. The bench starts empty.");
        QTRY_VERIFY(panel.findChild<QLabel*>("configurationError")->isVisibleTo(&panel));
        // The error is cleared again because the bus outlives this panel and later tests.
        vbus.SetConfigurationError(QString());
    }

    void thePanelStaysHiddenOffscreen()
    {
        ShowPanelOnce();
        // Every top-level widget is checked with a cast, so any BenchPanel window, shown or not,
        // fails the test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<BenchPanel*>(widget));
    }
};

QTEST_MAIN(BenchTest)
#include "tst_bench.moc"
