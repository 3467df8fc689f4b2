// The real USB bus, through libudev. Each USB device (devtype usb_device) is
// one device interface: its instance is the kernel's port path ("1-1.4"), its
// class the first one registered for its product or, where a udev rule names
// one in KALVEX_INTERFACE_CLASS (as a driver package would for a rebadged
// product), that one. Without /sys or a udev database the bus is empty.

#include "DeviceTypes.h"
#include "UsbBuses.h"

#include <libudev.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct UdevDeleter
{
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

bool ParseHexId(const char* text, int& id)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || value > 0xFFFF)
        return false;
    id = int(value);
    return true;
}

// Ids from the attributes while the device is in /sys, else from the
// event's PRODUCT ("971/2000/100"), which is all a removal still carries.
bool ReadIds(udev_device* device, int& vendorId, int& productId)
{
    if (ParseHexId(udev_device_get_sysattr_value(device, "idVendor"), vendorId)
        && ParseHexId(udev_device_get_sysattr_value(device, "idProduct"), productId))
        return true;
    const char* product = udev_device_get_property_value(device, "PRODUCT");
    if (!product)
        return false;
    const char* slash = std::strchr(product, '/');
    if (!slash)
        return false;
    const std::string vendor(product, slash);
    const std::string rest(slash + 1);
    return ParseHexId(vendor.c_str(), vendorId)
           && ParseHexId(rest.substr(0, rest.find('/')).c_str(), productId);
}

bool IsUsbDevice(udev_device* device)
{
    const char* subsystem = udev_device_get_subsystem(device);
    const char* devtype = udev_device_get_devtype(device);
    return subsystem && devtype && std::strcmp(subsystem, "usb") == 0
           && std::strcmp(devtype, "usb_device") == 0;
}

} // namespace

std::string UdevBus::DevicePathOf(udev_device* device)
{
    if (!device || !IsUsbDevice(device))
        return std::string();
    int vendorId = 0;
    int productId = 0;
    const char* sysname = udev_device_get_sysname(device);
    if (!sysname || !*sysname || !ReadIds(device, vendorId, productId))
        return std::string();
    Guid interfaceClass = DeviceInterfaceClassFor(vendorId, productId);
    if (const char* named = udev_device_get_property_value(device, "KALVEX_INTERFACE_CLASS")) {
        Guid guid;
        if (Guid::Parse(named, guid))
            interfaceClass = guid;
    }
    return MakeDevicePath(vendorId, productId, sysname, interfaceClass);
}

std::string UdevBus::ParentOf(udev_device* device)
{
    // The parent is borrowed from the device; it is not unreferenced.
    if (udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
        if (const char* syspath = udev_device_get_syspath(parent))
            return syspath;
    }
    return std::string();
}

std::vector<BusDevice> UdevBus::PresentDevices()
{
    std::vector<BusDevice> devices;
    // A context per call: libudev objects must not be shared between threads.
    UdevPtr<udev> context(udev_new());
    if (!context)
        return devices;
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "usb") < 0
        || udev_enumerate_add_match_property(enumerate.get(), "DEVTYPE", "usb_device") < 0
        || udev_enumerate_scan_devices(enumerate.get()) < 0)
        return devices;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device)
            continue;
        BusDevice busDevice;
        busDevice.path = DevicePathOf(device.get());
        if (busDevice.path.empty())
            continue;
        busDevice.parent = ParentOf(device.get());
        devices.push_back(std::move(busDevice));
    }
    return devices;
}

std::vector<BusDevice> PresentDevicesOnAllBuses()
{
    std::vector<BusDevice> devices = UdevBus::PresentDevices();
    std::vector<BusDevice> virtualDevices = VirtualBus::PresentDevices();
    devices.insert(devices.end(), std::make_move_iterator(virtualDevices.begin()),
                   std::make_move_iterator(virtualDevices.end()));
    return devices;
}
