#pragma once

// Device discovery, bottom layer: the kinds of instrument, how each is tied
// to a USB vendor and product id and to device interface classes, and the
// look-ups over the buses (the real USB bus through udev and, where the
// virtual instrument bench is installed, its virtual bus). Plain functions
// and static tables; nothing here owns a thread. No failure is reported:
// every system failure yields the neutral answer (empty list, empty path,
// type 0, ids 0).

#include "DevicePath.h"
#include "Guid.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The kinds of instrument. Type 4 (a Gantro carrying a Tavio) is never
// registered: the device manager forms it by merging.
namespace DeviceTypes {
constexpr int Unknown = 0;
constexpr int Tavio = 1;
constexpr int Vistro = 2;
constexpr int Gantro = 3;
constexpr int GantroWithTavio = 4;
constexpr int Dialto = 5;
constexpr int Rolvo = 6;
constexpr int Lumeno = 7;
} // namespace DeviceTypes

struct UsbIds
{
    int vendorId = 0;
    int productId = 0;

    bool operator==(const UsbIds& other) const
    {
        return vendorId == other.vendorId && productId == other.productId;
    }
    bool operator<(const UsbIds& other) const
    {
        return vendorId != other.vendorId ? vendorId < other.vendorId : productId < other.productId;
    }
};

// Registries. Both are filled from static registration objects before main.
void RegisterDeviceType(int type, int vendorId, int productId);
void RegisterInterfaceGuid(int vendorId, int productId, const Guid& guid);

struct DeviceTypeRegistrar
{
    DeviceTypeRegistrar(int type, int vendorId, int productId)
    {
        RegisterDeviceType(type, vendorId, productId);
    }
};

struct InterfaceGuidRegistrar
{
    InterfaceGuidRegistrar(int vendorId, int productId, const Guid& guid)
    {
        RegisterInterfaceGuid(vendorId, productId, guid);
    }
};

// The registered types in ascending order.
std::vector<int> RegisteredDeviceTypes();
// The first registered type (ascending) with exactly these ids; 0 if none.
int DeviceTypeFromIds(int vendorId, int productId);
// The ids of a registered type; both 0 for an unregistered one.
UsbIds IdsOfDeviceType(int type);
// Translated display name (context "DeviceManager"); empty for 0 and above 7.
QString DeviceTypeName(unsigned type);
// The interface classes registered for exactly this product, in order.
std::vector<Guid> InterfaceGuidsFor(int vendorId, int productId);
// The class a device of this product is listed under: its first registered
// class, or the generic USB device class when none is registered.
Guid DeviceInterfaceClassFor(int vendorId, int productId);

// Paths of every present device of this product on every bus, class by
// class in registration order (the generic USB device class when the product
// has none), the real bus before the virtual one.
std::vector<std::string> FindDevicePaths(int vendorId, int productId);
// The path of a device of the given product that hangs under the same USB
// parent (hub) as the device at path; empty if there is none. It reads the
// buses as they are now: the device manager pairs the devices it is told of
// by where they were when reported instead.
std::string FindSiblingDevicePath(const std::string& path, int vendorId, int productId);
// Paths of the connected instruments of a registered type, in the order
// found. The families whose instruments are found by USB identity (Rolvo,
// Dialto, Lumeno) answer their connected device paths with it.
QStringList ConnectedDevicePaths(int deviceType);

// Entries without hardware behind them, numbered by the length n of the
// device list before they are added: types 2 to 7 in turn.
int ArtificialDeviceType(int n);
QString ArtificialDevicePath(int n);
QString ArtificialDeviceName(int n);
