#pragma once

// The buses discovery answers from: the real USB bus (udev) and the virtual
// bus of a bench library found at run time. Internal to the devices library.

#include "DeviceTypes.h"
#include "Guid.h"
#include "VirtualBusInterface.h"

#include <string>
#include <utility>
#include <vector>

struct udev_device;

struct BusDevice
{
    std::string path;   // device interface path
    std::string parent; // identity of the USB parent; empty for a root device
};

namespace UdevBus {
// Every USB device present on the real bus; empty without udev or /sys.
std::vector<BusDevice> PresentDevices();
// The path of a udev USB device (from an enumeration or a monitor event);
// empty when it is no USB device with readable ids.
std::string DevicePathOf(udev_device* device);
// The identity of the USB parent (hub) of a udev USB device; empty for a
// root hub.
std::string ParentOf(udev_device* device);
} // namespace UdevBus

namespace VirtualBus {
// The bench's bus table, or null where no bench library can be loaded. The
// library is looked for once: KALVEX_BENCH_LIBRARY names it ("none" turns
// the virtual bus off), by default libKalvexBench.so beside this library or
// in bench/ below it.
const KalvexVirtualBusInterface* Interface();
std::vector<BusDevice> PresentDevices();
} // namespace VirtualBus

// The real bus's devices followed by the virtual bus's.
std::vector<BusDevice> PresentDevicesOnAllBuses();

// The devices of each product among devices, product by product in the
// order given, and for each class by class in registration order (the
// generic USB device class when the product has none).
std::vector<std::pair<UsbIds, BusDevice>> DevicesOfProducts(const std::vector<BusDevice>& devices,
                                                            const std::vector<UsbIds>& products);
// Whether the device at path is one a sibling lookup for this product takes:
// of one of its registered classes (the class decides alone), or where it
// has none, of the generic class with exactly these ids.
bool IsSiblingOfProduct(const std::string& path, const std::vector<Guid>& productClasses, int vendorId,
                        int productId);
