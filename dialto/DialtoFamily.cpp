// Makes the Dialto known to the program.

#include "DeviceTypes.h"
#include "DialtoLibrary.h"
#include "DialtoSuite.h"
#include "InstrumentFamilies.h"
#include "TestThread.h"

#include <memory>

namespace {

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

// Fills the record through which the program knows the family: its single device entry with
// picture, the picture name patterns, the thread entry that starts a run, how connected
// instruments are listed and how a suite is built for a chosen path.
Kalvex::FamilyModule DialtoModule()
{
    Kalvex::FamilyModule module;
    module.name = "Dialto";
    module.rank = 40;
    module.pathsLabel = "Dialto: ";
    module.devices = {{DeviceTypes::Dialto, "Dialto", "Images/DL_DialtoBlack.png"}};
    module.pictures = {"Dialto*", "EmissionMeasure.png"};
    module.start = &TestThread::StartTestDialto;
    module.connectedDevicePaths = DialtoConnectedDevicePaths;
    module.createSuite = [](QObject* mainWindow, const QString& path) {
        return std::make_shared<DialtoSuite>(mainWindow, path);
    };
    // The library reports its own version as an option, read each time this is called.
    module.libraryVersion = [] { return DialtoLibrary::Instance().GetOption("SDKVersion"); };
    // A run leaves the library with its options at their defaults.
    module.onRunDestroyed = [] { DialtoLibrary::Instance().SetOption("Reset", "All"); };
    return module;
}

// A namespace-scope object built from the module while statics are initialised; nothing else in
// the file refers to it.
const Kalvex::FamilyRegistration registration(DialtoModule());

} // namespace
