/*
 * Keeps two registries filled by static registrar objects: type to USB ids, and USB ids to
 * interface classes. Bus look-ups are answered from them. DevicesOfProducts matches the present
 * bus devices against products class by class, parsing each path once. FindDevicePaths,
 * FindSiblingDevicePath and ConnectedDevicePaths build on it and on PresentDevicesOnAllBuses. The
 * artificial-device helpers derive a type, a path and a name from a number.
 */
#include "DeviceTypes.h"

#include "UsbBuses.h"

#include <QCoreApplication>

#include <map>
#include <mutex>

namespace {

// The type registry is created by the first registration, which may run
// during static initialisation of any library: a constant-initialised
// pointer is safe whatever the order of initialisers.
std::map<int, UsbIds>* deviceTypeRegistry = nullptr;

// A function-local static is built on first use, so a registration from another library's static
// initialiser finds it ready.
std::multimap<UsbIds, Guid>& InterfaceGuidRegistry()
{
    static std::multimap<UsbIds, Guid> registry;
    return registry;
}

// Indexed by type number, with types 3 and 4 sharing one name. QT_TRANSLATE_NOOP only marks the
// texts; DeviceTypeName translates them.
const char* const typeNames[] = {
    "",
    QT_TRANSLATE_NOOP("DeviceManager", "Tavio"),
    QT_TRANSLATE_NOOP("DeviceManager", "Vistro"),
    QT_TRANSLATE_NOOP("DeviceManager", "Gantro"),
    QT_TRANSLATE_NOOP("DeviceManager", "Gantro"),
    QT_TRANSLATE_NOOP("DeviceManager", "Dialto"),
    QT_TRANSLATE_NOOP("DeviceManager", "Rolvo"),
    QT_TRANSLATE_NOOP("DeviceManager", "Lumeno"),
};

} // namespace

void RegisterDeviceType(int type, int vendorId, int productId)
{
    // Allocated on first registration and kept for the life of the process.
    if (!deviceTypeRegistry)
        deviceTypeRegistry = new std::map<int, UsbIds>;
    // std::map::emplace keeps the first ids given for a type; a later registration of the same
    // type is ignored.
    deviceTypeRegistry->emplace(type, UsbIds{vendorId, productId});
}

void RegisterInterfaceGuid(int vendorId, int productId, const Guid& guid)
{
    // A multimap inserts equal keys after the existing ones, so InterfaceGuidsFor returns classes
    // in registration order.
    InterfaceGuidRegistry().emplace(UsbIds{vendorId, productId}, guid);
}

std::vector<int> RegisteredDeviceTypes()
{
    std::vector<int> types;
    if (deviceTypeRegistry) {
        // A std::map iterates in ascending key order, which gives the promised ascending type
        // list.
        for (const auto& row : *deviceTypeRegistry)
            types.push_back(row.first);
    }
    return types;
}

int DeviceTypeFromIds(int vendorId, int productId)
{
    if (!deviceTypeRegistry)
        return DeviceTypes::Unknown;
    // A linear scan in ascending type order, so when two types share ids the lower type wins.
    for (const auto& row : *deviceTypeRegistry) {
        if (row.second == UsbIds{vendorId, productId})
            return row.first;
    }
    return DeviceTypes::Unknown;
}

UsbIds IdsOfDeviceType(int type)
{
    if (!deviceTypeRegistry)
        return {};
    const auto row = deviceTypeRegistry->find(type);
    return row == deviceTypeRegistry->end() ? UsbIds{} : row->second;
}

QString DeviceTypeName(unsigned type)
{
    // The parameter is unsigned, so a negative type wraps to a large value and is refused here, as
    // is 8.
    if (type >= sizeof typeNames / sizeof typeNames[0])
        return QString();
    return QCoreApplication::translate("DeviceManager", typeNames[type]);
}

std::vector<Guid> InterfaceGuidsFor(int vendorId, int productId)
{
    std::vector<Guid> guids;
    const auto range = InterfaceGuidRegistry().equal_range(UsbIds{vendorId, productId});
    for (auto it = range.first; it != range.second; ++it)
        guids.push_back(it->second);
    return guids;
}

Guid DeviceInterfaceClassFor(int vendorId, int productId)
{
    const std::vector<Guid> guids = InterfaceGuidsFor(vendorId, productId);
    return guids.empty() ? GUID_DEVINTERFACE_USB_DEVICE : guids.front();
}

namespace {

bool HasClass(const std::string& path, const Guid& interfaceClass)
{
    Guid pathClass;
    return InterfaceClassOfPath(path, pathClass) && pathClass == interfaceClass;
}

bool HasIds(const std::string& path, int vendorId, int productId)
{
    int vid = 0;
    int pid = 0;
    return ParseVidPid(path, vid, pid) && vid == vendorId && pid == productId;
}

} // namespace

std::vector<std::pair<UsbIds, BusDevice>> DevicesOfProducts(const std::vector<BusDevice>& devices,
                                                            const std::vector<UsbIds>& products)
{
    // Each path is read once, however many products are looked for.
    struct Read
    {
        Guid interfaceClass;
        UsbIds ids;
        bool valid = false;
    };
    std::vector<Read> read(devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // A path counts only if both its class and its ids parse. An unparsable path never
        // matches.
        read[i].valid = InterfaceClassOfPath(devices[i].path, read[i].interfaceClass)
                        && ParseVidPid(devices[i].path, read[i].ids.vendorId, read[i].ids.productId);
    }
    std::vector<std::pair<UsbIds, BusDevice>> found;
    // Results come product by product, then class by class, then in bus order, which is the order
    // FindDevicePaths promises.
    for (const UsbIds& product : products) {
        std::vector<Guid> classes = InterfaceGuidsFor(product.vendorId, product.productId);
        if (classes.empty())
            classes.push_back(GUID_DEVINTERFACE_USB_DEVICE);
        for (const Guid& interfaceClass : classes) {
            for (std::size_t i = 0; i < devices.size(); ++i) {
                if (read[i].valid && read[i].interfaceClass == interfaceClass && read[i].ids == product)
                    found.emplace_back(product, devices[i]);
            }
        }
    }
    return found;
}

bool IsSiblingOfProduct(const std::string& path, const std::vector<Guid>& productClasses, int vendorId,
                        int productId)
{
    // A registered class decides alone; a product without one is matched on
    // the generic class and its ids.
    for (const Guid& guid : productClasses) {
        if (HasClass(path, guid))
            return true;
    }
    return productClasses.empty() && HasClass(path, GUID_DEVINTERFACE_USB_DEVICE)
           && HasIds(path, vendorId, productId);
}

std::vector<std::string> FindDevicePaths(int vendorId, int productId)
{
    std::vector<std::string> paths;
    // The result vector is a temporary, so each path is moved out of it.
    for (auto& [ids, device] : DevicesOfProducts(PresentDevicesOnAllBuses(), {UsbIds{vendorId, productId}}))
        paths.push_back(std::move(device.path));
    return paths;
}

std::string FindSiblingDevicePath(const std::string& path, int vendorId, int productId)
{
    const std::vector<BusDevice> devices = PresentDevicesOnAllBuses();
    std::string parent;
    bool found = false;
    for (const BusDevice& device : devices) {
        if (device.path == path) {
            parent = device.parent;
            found = true;
            break;
        }
    }
    // A device that is absent, or has no parent, has no siblings.
    if (!found || parent.empty())
        return std::string();

    // The device itself is one of the parent's children and is examined too.
    const std::vector<Guid> guids = InterfaceGuidsFor(vendorId, productId);
    for (const BusDevice& child : devices) {
        // The first child found in bus order wins, and it may be the device at path itself.
        if (child.parent == parent && IsSiblingOfProduct(child.path, guids, vendorId, productId))
            return child.path;
    }
    return std::string();
}

QStringList ConnectedDevicePaths(int deviceType)
{
    // An unregistered type is searched as ids 0 and 0.
    const UsbIds ids = IdsOfDeviceType(deviceType);
    QStringList paths;
    for (const std::string& path : FindDevicePaths(ids.vendorId, ids.productId))
        paths.append(QString::fromStdString(path));
    return paths;
}

int ArtificialDeviceType(int n)
{
    // The types cycle over 2 to 7: n = 0 gives 2, n = 5 gives 7, and n = 6 gives 2 again.
    return n % 6 + 2;
}

QString ArtificialDevicePath(int n)
{
    return QStringLiteral("/USB/Ulo_%1").arg(n);
}

QString ArtificialDeviceName(int n)
{
    // For example, n = 3 gives "Dev 5 #3".
    return QStringLiteral("Dev %1 #%2").arg(ArtificialDeviceType(n)).arg(n);
}
