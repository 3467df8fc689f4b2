// Makes the Tavio (and its monitor-only edition, the Vistro) known to the
// program: its test, its two Service procedures, its pictures.

#include "DeviceTypes.h"
#include "InstrumentFamilies.h"
#include "TestThread.h"
#include "UloLibraryText.h"
#include "UloSuite.h"
#include "UloSuiteEmergencyRestore.h"
#include "UloSuiteProLamp.h"

#include <memory>

namespace {

using namespace Ombrix::DeviceDriver::Ulo;

template <typename Suite>
std::shared_ptr<TestSuite> Create(QObject* mainWindow, const QString& path)
{
    return std::make_shared<Suite>(mainWindow, path);
}

Kalvex::FamilyModule TavioModule()
{
    Kalvex::FamilyModule module;
    module.name = "Tavio";
    module.rank = 10;
    module.pathsLabel = "Tavio: ";
    module.devices = {{DeviceTypes::Tavio, "Tavio", "Images/DL_Tavio2.png"},
                      {DeviceTypes::Vistro, "Vistro", "Images/DL_Tavio2.png"}};
    module.pictures = {"Ulo*", "Tavio*", "EmissionMeasure.png"};
    module.start = &TestThread::StartTestTavio;
    module.services = {
        {"StartTavioLongTermLampTest", &TestThread::StartTavioLongTermLampTest, Create<UloSuiteProLamp>},
        {"StartEmergencyRestoreTavio", &TestThread::StartEmergencyRestoreTavio, Create<UloSuiteEmergencyRestore>},
    };
    module.connectedDevicePaths = UloConnectedDevicePaths;
    module.createSuite = Create<UloSuite>;
    module.libraryVersion = [] { return GetGlobalOption("SDKVersion"); };
    // Every run starts and ends with the library in its initial state.
    module.onRunCreated = [] { SetGlobalOption("Reset", "All"); };
    module.onRunDestroyed = [] { SetGlobalOption("Reset", "All"); };
    return module;
}

const Kalvex::FamilyRegistration registration(TavioModule());

} // namespace
