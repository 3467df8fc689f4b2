/*
 * Keeps one process-wide list of family modules, ordered by rank and then by order of
 * registration, and answers lookups by family name, device type, device key or service command.
 * One mutex guards every access, and lookups return copies, so callers work without the lock.
 */
#include "InstrumentFamilies.h"

#include <QMutex>

#include <algorithm>

namespace Kalvex {

namespace {

struct Registry
{
    QMutex mutex; //!< Protects families.
    std::vector<FamilyModule> families; // by rank, then in order of registration
};

// A function-local static is built on first use, so families registering from static initialisers
// in other translation units find it ready whatever their initialisation order.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The first registered family for which found holds; an empty module for none.
template <typename Predicate>
FamilyModule FindFamily(Predicate found)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    const auto it = std::find_if(r.families.begin(), r.families.end(), found);
    // The module is copied out while the lock is held.
    return it == r.families.end() ? FamilyModule() : *it;
}

bool HasDeviceType(const FamilyModule& family, int deviceType)
{
    return std::any_of(family.devices.begin(), family.devices.end(),
                       [deviceType](const FamilyDevice& device) { return device.type == deviceType; });
}

} // namespace

std::vector<FamilyModule> InstrumentFamilies::All()
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    return r.families;
}

FamilyModule InstrumentFamilies::Module(const QString& name)
{
    return FindFamily([&name](const FamilyModule& family) { return family.name == name; });
}

FamilyModule InstrumentFamilies::OfDeviceType(int deviceType)
{
    return FindFamily([deviceType](const FamilyModule& family) { return HasDeviceType(family, deviceType); });
}

FamilyDevice InstrumentFamilies::Device(int deviceType)
{
    // With an unknown type the module has no devices, so the loop is skipped and type 0 comes
    // back.
    for (const FamilyDevice& device : OfDeviceType(deviceType).devices) {
        if (device.type == deviceType)
            return device;
    }
    return FamilyDevice();
}

int InstrumentFamilies::DeviceTypeNamed(const QString& key)
{
    // All() returns a copy, so the nested search runs unlocked; the first match in rank order
    // wins.
    for (const FamilyModule& family : All()) {
        for (const FamilyDevice& device : family.devices) {
            if (device.key == key)
                return device.type;
        }
    }
    return 0;
}

ServiceSuite InstrumentFamilies::Service(const QString& command)
{
    for (const FamilyModule& family : All()) {
        for (const ServiceSuite& service : family.services) {
            if (service.command == command)
                return service;
        }
    }
    return ServiceSuite();
}

void InstrumentFamilies::Register(FamilyModule module)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    auto& families = r.families;
    // Any earlier module of the same name is dropped first, so each name is listed once.
    families.erase(std::remove_if(families.begin(), families.end(),
                                  [&module](const FamilyModule& family) { return family.name == module.name; }),
                   families.end());
    // upper_bound puts the module after every entry of equal rank. With ranks 1, 2, 2, 3, a new
    // rank-2 module goes between the second 2 and the 3, so registration order holds within a
    // rank.
    const auto place = std::upper_bound(families.begin(), families.end(), module.rank,
                                        [](int rank, const FamilyModule& family) { return rank < family.rank; });
    families.insert(place, std::move(module));
}

void InstrumentFamilies::Unregister(const QString& name)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    auto& families = r.families;
    families.erase(std::remove_if(families.begin(), families.end(),
                                  [&name](const FamilyModule& family) { return family.name == name; }),
                   families.end());
}

} // namespace Kalvex
