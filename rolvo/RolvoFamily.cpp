// Makes the Rolvo chart reader known to the test engine.

#include "InstrumentFamilies.h"
#include "RolvoLibrary.h"
#include "RolvoSuite.h"

#include <memory>

namespace {

using namespace Ombrix::DeviceDriver::Rolvo;

Kalvex::FamilyModule RolvoModule()
{
    Kalvex::FamilyModule module;
    module.connectedDevicePaths = RolvoConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<RolvoSuite>(mainWindow, path);
    };
    module.libraryVersion = RolvoLibraryVersion;
    // Every run ends with the library in its initial state, every reader closed.
    module.onRunDestroyed = [] { RolvoLibrary::Instance().SetOption(nullptr, "Reset", "All"); };
    return module;
}

const Kalvex::FamilyRegistration registration(Kalvex::Family::Rolvo, RolvoModule());

} // namespace
