#include "LumenoBench.h"

#include "DeviceTypes.h"

namespace Kalvex {
namespace Bench {

LumenoBench::LumenoBench()
{
    // A new appearance ends the toolkit's session even where the path stays.
    roster.FollowPresence({DeviceTypes::Lumeno});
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
