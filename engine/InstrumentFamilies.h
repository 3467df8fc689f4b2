#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TestSuite;
class TestThread;

namespace Kalvex {

using SuiteFactory = std::function<std::shared_ptr<TestSuite>(QObject* mainWindow, const QString& path)>;

// How a run begins on its fresh worker: a start of the test thread, named so
// that the compiler checks it (`&TestThread::StartTestTavio`).
using RunStart = std::function<void(TestThread& thread, const QString& xPath)>;

// One device type of a family, as the device list and the scenarios know it.
struct FamilyDevice
{
    int type = 0;
    QString key;         // the type's name in code and scenario files: "GantroWithTavio"
    QString tilePicture; // the device list's picture: "Images/DL_Tavio2.png"
};

// A procedure of the Service menu that a family offers.
struct ServiceSuite
{
    QString command; // the name of its start: "StartGantroWhiteTransfer"
    RunStart start;
    SuiteFactory create;
};

// Everything the program needs to know of an instrument family. Each family
// module registers itself at load time; neither the engine nor the program
// names a family's classes. A family that is not registered (or leaves a
// member empty) has no connected instruments, no suite, no pictures and an
// empty library version.
struct FamilyModule
{
    // The family's device name as written in logs ("Tavio", ..., "Lumeno2").
    QString name;
    // Its place in the order of the library-version lines and the
    // missing-device listing (ascending).
    int rank = 0;
    // Its label in the missing-device listing, padded so the paths line up.
    QString pathsLabel;
    std::vector<FamilyDevice> devices;
    // Name patterns of its pictures in "Images/" ("Ulo*.png"): decoded in the
    // background once an instrument of the family is listed.
    QStringList pictures;
    // The start of its test for a device of one of its types.
    RunStart start;
    std::vector<ServiceSuite> services;

    std::function<QStringList()> connectedDevicePaths;
    SuiteFactory createSuite;
    std::function<QString()> libraryVersion;
    // Called on the GUI thread when a run is set up and on the worker when
    // its test thread goes away (the libraries' "Reset" and registrations).
    std::function<void()> onRunCreated;
    std::function<void()> onRunDestroyed;
};

class InstrumentFamilies
{
public:
    // The registered families by rank.
    static std::vector<FamilyModule> All();
    // The family of that name; an empty module when none is registered.
    static FamilyModule Module(const QString& name);
    // The family that tests devices of that type; an empty module for none.
    static FamilyModule OfDeviceType(int deviceType);
    // The device type's row of its family; type 0 for an unknown type.
    static FamilyDevice Device(int deviceType);
    // The device type that code and scenario files call key; 0 for none.
    static int DeviceTypeNamed(const QString& key);
    // A family's service procedure by the name of its start; an empty one
    // (no start, no factory) when no family offers it.
    static ServiceSuite Service(const QString& command);

    // A family registered again replaces the earlier registration.
    static void Register(FamilyModule module);
    static void Unregister(const QString& name);
};

// Registers a family from a static initialiser:
//   static const Kalvex::FamilyRegistration registration(TavioModule());
struct FamilyRegistration
{
    explicit FamilyRegistration(FamilyModule module)
    {
        InstrumentFamilies::Register(std::move(module));
    }
};

} // namespace Kalvex
