// Finds the virtual bus of the instrument bench at run time. The bench is an
// optional library (beside the program, or the kalvex-bench package);
// without it the virtual bus is empty.

#include "DevicesLog.h"
#include "UsbBuses.h"

#include <QByteArray>
#include <QtGlobal>

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace {

// Beside this library (a build tree, where everything sits beside the
// program), else in bench/ below it (an installed kalvex-bench).
std::string DefaultLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DefaultLibraryPath), &info) && info.dli_fname) {
        std::string self = info.dli_fname;
        const std::string::size_type slash = self.rfind('/');
        if (slash != std::string::npos) {
            const std::string folder = self.substr(0, slash + 1);
            for (const char* candidate : {"libKalvexBench.so", "bench/libKalvexBench.so"}) {
                if (access((folder + candidate).c_str(), F_OK) == 0)
                    return folder + candidate;
            }
            return folder + "libKalvexBench.so";
        }
    }
    return "libKalvexBench.so";
}

const KalvexVirtualBusInterface* Load()
{
    std::string path = qEnvironmentVariable("KALVEX_BENCH_LIBRARY").toStdString();
    if (path == "none") {
        qCInfo(lcDevices) << "Virtual bus switched off by KALVEX_BENCH_LIBRARY";
        return nullptr;
    }
    if (path.empty())
        path = DefaultLibraryPath();
    // Never unloaded: its entry points stay valid for the whole process.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCInfo(lcDevices) << "No virtual bus:" << dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<KalvexVirtualBusEntry>(dlsym(library, KALVEX_VIRTUAL_BUS_ENTRY));
    const KalvexVirtualBusInterface* bus = entry ? entry() : nullptr;
    if (!bus || bus->version != KALVEX_VIRTUAL_BUS_VERSION || !bus->enumerate || !bus->subscribe
        || !bus->descriptor || !bus->nextEvent || !bus->unsubscribe) {
        qCWarning(lcDevices) << "Ignoring" << QString::fromStdString(path)
                             << ": no usable virtual bus entry point";
        return nullptr;
    }
    qCInfo(lcDevices) << "Virtual bus from" << QString::fromStdString(path);
    return bus;
}

} // namespace

const KalvexVirtualBusInterface* VirtualBus::Interface()
{
    static std::once_flag once;
    static const KalvexVirtualBusInterface* bus = nullptr;
    std::call_once(once, [] { bus = Load(); });
    return bus;
}

std::vector<BusDevice> VirtualBus::PresentDevices()
{
    std::vector<BusDevice> devices;
    if (const KalvexVirtualBusInterface* bus = Interface()) {
        bus->enumerate(
            [](void* context, const char* path, const char* parent) {
                if (path)
                    static_cast<std::vector<BusDevice>*>(context)->push_back(
                        {path, parent ? parent : ""});
            },
            &devices);
    }
    return devices;
}
