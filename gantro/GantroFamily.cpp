// Makes the scanning table known to the test engine. Its library extends the
// spectrophotometer library, so every run registers the table extensions
// after the spectrophotometer library has been reset.

#include "GantroSuite.h"
#include "GantroSuiteWhiteTransfer.h"
#include "InstrumentFamilies.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

#include <memory>

namespace {

Kalvex::FamilyModule GantroModule()
{
    Kalvex::FamilyModule module;
    module.connectedDevicePaths = GantroConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<GantroSuite>(mainWindow, path);
    };
    module.libraryVersion = [] { return Ombrix::DeviceDriver::Ulo::GetGlobalOption("ULOT_SDKVersion"); };
    module.onRunCreated = [] { Ombrix::DeviceDriver::Ulo::UloLibrary::Instance().RegisterTableExtensions(); };
    return module;
}

const Kalvex::FamilyRegistration registration(Kalvex::Family::Gantro, GantroModule());

const bool whiteTransferRegistered = [] {
    Kalvex::InstrumentFamilies::RegisterServiceSuite(
        "StartGantroWhiteTransfer", [](QObject* mainWindow, const QString& path) {
            return std::make_shared<GantroSuiteWhiteTransfer>(mainWindow, path);
        });
    return true;
}();

} // namespace
