#include "LumenoBench.h"

#include "DeviceTypes.h"

namespace Kalvex {
namespace Bench {

LumenoBench& LumenoBench::Instance()
{
    static LumenoBench bench;
    return bench;
}

LumenoBench::LumenoBench()
{
    BenchRoster<SimulatedLumeno>::Family family;
    family.deviceTypes = {DeviceTypes::Lumeno};
    family.make = [](const VirtualInstrument& instrument) {
        return std::make_shared<SimulatedLumeno>(instrument.id, instrument.serial, instrument.revision,
                                                 QString::fromStdString(instrument.path));
    };
    // A new appearance ends the toolkit's session even where the path stays.
    family.follow = [](const BenchRoster<SimulatedLumeno>::Change& change, bool) {
        change.instrument->SetPresent(change.now.present, QString::fromStdString(change.now.path),
                                      change.now.enumeration);
    };
    roster.Follow(std::move(family));
}

std::shared_ptr<SimulatedLumeno> LumenoBench::FirstPresent(int vendorId, int productId) const
{
    const UsbIds registered = IdsOfDeviceType(DeviceTypes::Lumeno);
    for (const auto& [lumeno, instrument] : roster.Entries()) {
        const std::pair<int, int> usb{instrument.vendorId ? instrument.vendorId : registered.vendorId,
                                      instrument.productId ? instrument.productId : registered.productId};
        if (usb == std::make_pair(vendorId, productId) && lumeno->IsPresent())
            return lumeno;
    }
    return nullptr;
}

} // namespace Bench
} // namespace Kalvex
