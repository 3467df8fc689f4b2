// Makes the Rolvo chart reader known to the program.

#include "DeviceTypes.h"
#include "InstrumentFamilies.h"
#include "RolvoLibrary.h"
#include "RolvoSuite.h"
#include "TestThread.h"

#include <memory>

namespace {

using namespace Ombrix::DeviceDriver::Rolvo;

Kalvex::FamilyModule RolvoModule()
{
    Kalvex::FamilyModule module;
    module.name = "Rolvo";
    module.rank = 30;
    module.pathsLabel = "Rolvo:  ";
    module.devices = {{DeviceTypes::Rolvo, "Rolvo", "Images/DL_Rolvo.png"}};
    module.pictures = {"Rolvo*"};
    module.start = &TestThread::StartTestRolvo;
    module.connectedDevicePaths = RolvoConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<RolvoSuite>(mainWindow, path);
    };
    module.libraryVersion = RolvoLibraryVersion;
    // Every run ends with the library in its initial state, every reader closed.
    module.onRunDestroyed = [] { RolvoLibrary::Instance().SetOption(nullptr, "Reset", "All"); };
    return module;
}

const Kalvex::FamilyRegistration registration(RolvoModule());

} // namespace
