#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TestSuite;

namespace Kalvex {

// The five instrument families, in the order of the test starts, the
// library-version lines and the missing-device listing.
enum class Family { Tavio, Gantro, Rolvo, Dialto, Lumeno2 };

// What an instrument family contributes to the engine. Each family module
// registers itself at load time; the engine never names a family's classes.
// A family that is not registered (or leaves a member empty) has no
// connected instruments, no suite and an empty library version.
struct FamilyModule
{
    using SuiteFactory = std::function<std::shared_ptr<TestSuite>(QObject* mainWindow, const QString& path)>;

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
    static const std::vector<Family>& All();
    // The family's device name as written in logs ("Tavio", ..., "Lumeno2").
    static QString Name(Family family);

    static void Register(Family family, FamilyModule module);
    static void Unregister(Family family);
    static FamilyModule Module(Family family);

    // Suites started from the Service menu by the name of their start slot
    // ("StartGantroWhiteTransfer", ...); they take the path unchecked.
    static void RegisterServiceSuite(const QString& startSlot, FamilyModule::SuiteFactory factory);
    static FamilyModule::SuiteFactory ServiceSuite(const QString& startSlot);
};

// Registers a family from a static initialiser:
//   static const Kalvex::FamilyRegistration registration(Family::Tavio, {...});
struct FamilyRegistration
{
    FamilyRegistration(Family family, FamilyModule module)
    {
        InstrumentFamilies::Register(family, std::move(module));
    }
};

} // namespace Kalvex
