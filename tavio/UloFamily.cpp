// Makes the Tavio known to the test engine.

#include "InstrumentFamilies.h"
#include "UloLibraryText.h"
#include "UloSuite.h"
#include "UloSuiteProLamp.h"

#include <memory>

namespace {

using namespace Ombrix::DeviceDriver::Ulo;

Kalvex::FamilyModule TavioModule()
{
    Kalvex::FamilyModule module;
    module.connectedDevicePaths = UloConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<UloSuite>(mainWindow, path);
    };
    module.libraryVersion = [] { return GetGlobalOption("SDKVersion"); };
    // Every run starts and ends with the library in its initial state.
    module.onRunCreated = [] { SetGlobalOption("Reset", "All"); };
    module.onRunDestroyed = [] { SetGlobalOption("Reset", "All"); };
    return module;
}

const Kalvex::FamilyRegistration registration(Kalvex::Family::Tavio, TavioModule());

const bool lampTestRegistered = [] {
    Kalvex::InstrumentFamilies::RegisterServiceSuite(
        "StartTavioLongTermLampTest", [](QObject* mainWindow, const QString& path) {
            return std::make_shared<UloSuiteProLamp>(mainWindow, path);
        });
    return true;
}();

} // namespace
