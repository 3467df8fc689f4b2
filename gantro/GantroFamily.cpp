// Makes the scanning table known to the program. Its library extends the
// spectrophotometer library, so every run registers the table extensions
// after the spectrophotometer library has been reset.

#include "DeviceTypes.h"
#include "GantroSuite.h"
#include "GantroSuiteWhiteTransfer.h"
#include "InstrumentFamilies.h"
#include "TestThread.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

#include <memory>

namespace {

Kalvex::FamilyModule GantroModule()
{
    Kalvex::FamilyModule module;
    module.name = "Gantro";
    module.rank = 20;
    module.pathsLabel = "Gantro:  ";
    module.devices = {{DeviceTypes::Gantro, "Gantro", "Images/DL_Gantro2.png"},
                      {DeviceTypes::GantroWithTavio, "GantroWithTavio", "Images/DL_Gantro2_Tavio2.png"}};
    // The table's checks show the Tavio's dialogs too.
    module.pictures = {"Gantro*", "Ulo*"};
    module.start = &TestThread::StartTestGantro;
    module.services = {{"StartGantroWhiteTransfer", &TestThread::StartGantroWhiteTransfer,
                        [](QObject* mainWindow, const QString& path) {
                            return std::make_shared<GantroSuiteWhiteTransfer>(mainWindow, path);
                        }}};
    module.connectedDevicePaths = GantroConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<GantroSuite>(mainWindow, path);
    };
    module.libraryVersion = [] { return Ombrix::DeviceDriver::Ulo::GetGlobalOption("ULOT_SDKVersion"); };
    module.onRunCreated = [] { Ombrix::DeviceDriver::Ulo::UloLibrary::Instance().RegisterTableExtensions(); };
    return module;
}

const Kalvex::FamilyRegistration registration(GantroModule());

} // namespace
