// Makes the Lumeno known to the program.

#include "DeviceTypes.h"
#include "InstrumentFamilies.h"
#include "Lumeno2.h"
#include "Lumeno2Suite.h"
#include "TestThread.h"

#include <memory>

namespace {

Kalvex::FamilyModule LumenoModule()
{
    Kalvex::FamilyModule module;
    module.name = "Lumeno2";
    module.rank = 50;
    module.pathsLabel = "Lumeno2:  ";
    module.devices = {{DeviceTypes::Lumeno, "Lumeno", "Images/DL_Lumeno2.png"}};
    // Its emission dialog shows the Tavio's target.
    module.pictures = {"Lumeno2*", "TavioEmissionMeasureTarget.png", "EmissionMeasure.png"};
    module.start = &TestThread::StartTestLumeno2;
    module.connectedDevicePaths = &Lumeno2Suite::ConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<Lumeno2Suite>(mainWindow, path);
    };
    module.libraryVersion = &Lumeno2::ToolkitRevision;
    // The toolkit keeps no state between runs: no reset.
    return module;
}

const Kalvex::FamilyRegistration registration(LumenoModule());

} // namespace
