// Makes the Lumeno known to the test engine.

#include "InstrumentFamilies.h"
#include "Lumeno2.h"
#include "Lumeno2Suite.h"

#include <memory>

namespace {

Kalvex::FamilyModule LumenoModule()
{
    Kalvex::FamilyModule module;
    module.connectedDevicePaths = &Lumeno2Suite::ConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<Lumeno2Suite>(mainWindow, path);
    };
    module.libraryVersion = &Lumeno2::ToolkitRevision;
    // The toolkit keeps no state between runs: no reset.
    return module;
}

const Kalvex::FamilyRegistration registration(Kalvex::Family::Lumeno2, LumenoModule());

} // namespace
