// The family registry: families in the order of their ranks whatever the
// order they load in, a registration replacing an earlier one of the same
// name, and the look-ups by device type, by the types' names and by
// service command.

#include "InstrumentFamilies.h"

#include <QtTest>

using Kalvex::FamilyDevice;
using Kalvex::FamilyModule;
using Kalvex::InstrumentFamilies;

namespace {

// Builds a family with the given name, rank and devices. Each service command gets a start that
// does nothing, which is enough for the look-ups to find it.
FamilyModule Family(const QString& name, int rank, std::vector<FamilyDevice> devices,
                    const QStringList& services = QStringList())
{
    FamilyModule family;
    family.name = name;
    family.rank = rank;
    family.devices = std::move(devices);
    for (const QString& command : services)
        family.services.push_back({command, [](TestThread&, const QString&) {}, nullptr});
    return family;
}

// The registered family names, in the order All() returns them.
QStringList Names()
{
    QStringList names;
    for (const FamilyModule& family : InstrumentFamilies::All())
        names << family.name;
    return names;
}

} // namespace

class FamiliesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Registered out of rank order (50, then 10, then 20), so the tests show the registry
        // sorts by rank and not by load order.
        InstrumentFamilies::Register(Family("Lumeno2", 50, {{7, "Lumeno", ""}}));
        InstrumentFamilies::Register(
            Family("Tavio", 10, {{1, "Tavio", ""}, {2, "Vistro", ""}}, {"StartTavioLongTermLampTest"}));
        InstrumentFamilies::Register(
            Family("Gantro", 20, {{3, "Gantro", ""}, {4, "GantroWithTavio", ""}}, {"StartGantroWhiteTransfer"}));
    }

    void cleanup()
    {
        // Unregisters every family still present, including any a test registered again, so each
        // test starts from init's three.
        for (const QString& name : Names())
            InstrumentFamilies::Unregister(name);
    }

    void ordersByRankAndReplaces()
    {
        // Ranks 10, 20 and 50, in that order.
        QCOMPARE(Names(), (QStringList{"Tavio", "Gantro", "Lumeno2"}));
        // Registering Gantro again with rank 60 replaces the rank-20 entry. It moves to the end,
        // and its new device list no longer has type 4.
        InstrumentFamilies::Register(Family("Gantro", 60, {{3, "Gantro", ""}}));
        QCOMPARE(Names(), (QStringList{"Tavio", "Lumeno2", "Gantro"}));
        // Type 4 went away with the replaced registration, so the look-up returns a family with an
        // empty name.
        QCOMPARE(InstrumentFamilies::OfDeviceType(4).name, QString());
        InstrumentFamilies::Unregister("Tavio");
        QCOMPARE(Names(), (QStringList{"Lumeno2", "Gantro"}));
    }

    void findsByDeviceType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("key");
        QTest::newRow("Tavio") << 1 << "Tavio" << "Tavio";
        QTest::newRow("Vistro, a Tavio") << 2 << "Tavio" << "Vistro";
        QTest::newRow("Gantro with its Tavio") << 4 << "Gantro" << "GantroWithTavio";
        QTest::newRow("Lumeno") << 7 << "Lumeno2" << "Lumeno";
        // Type 0 matches no device. Type 5 belongs to none of the families registered in init.
        QTest::newRow("unknown type") << 0 << "" << "";
        QTest::newRow("family not loaded") << 5 << "" << "";
    }

    void findsByDeviceType()
    {
        QFETCH(int, type);
        QFETCH(QString, family);
        QFETCH(QString, key);
        QCOMPARE(InstrumentFamilies::OfDeviceType(type).name, family);
        QCOMPARE(InstrumentFamilies::Device(type).key, key);
        // DeviceTypeNamed maps the key back to its type, and an empty key maps to 0.
        QCOMPARE(InstrumentFamilies::DeviceTypeNamed(key), key.isEmpty() ? 0 : type);
    }

    void findsServices_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("offered");
        QTest::newRow("white transfer") << "StartGantroWhiteTransfer" << true;
        QTest::newRow("lamp test") << "StartTavioLongTermLampTest" << true;
        // A command that no registered family offers yields an empty service.
        QTest::newRow("restore, not registered") << "StartEmergencyRestoreTavio" << false;
        QTest::newRow("empty") << "" << false;
    }

    void findsServices()
    {
        QFETCH(QString, command);
        QFETCH(bool, offered);
        const Kalvex::ServiceSuite service = InstrumentFamilies::Service(command);
        // A service that is found has a callable start and repeats its command. A missing one has
        // neither.
        QCOMPARE(bool(service.start), offered);
        QCOMPARE(service.command, offered ? command : QString());
    }
};

QTEST_MAIN(FamiliesTest)
#include "tst_families.moc"
