#pragma once

#include "Guid.h"

#include <string>

// Device interface paths keep the Windows form on every bus:
//   \\?\usb#vid_0971&pid_2000#<instance>#{<interface class>}
// The instance is unique and stable per physical device (the USB port path on
// the real bus, the virtual port on the bench). The interface class is the
// first one registered for the product, the generic USB device class for a
// product without one, or on the real bus the class a udev rule names in the
// device property KALVEX_INTERFACE_CLASS (as a driver package would for a
// rebadged product). Everything that identifies an instrument across the
// device list, the test thread and the instrument libraries is built on this
// text.

// Reads vendor id and product id from the second "#"-separated field
// ("vid_0971&pid_2000", any letter case; text after the product id is
// ignored). False when there is no such field or it does not start with two
// hexadecimal ids of at most 16 bits.
bool ParseVidPid(const std::string& path, int& vendorId, int& productId);

// The path of a device of this product at this instance, in lower case.
std::string MakeDevicePath(int vendorId, int productId, const std::string& instance,
                           const Guid& interfaceClass);

// The interface class named by the path's last field; false if it has none.
bool InterfaceClassOfPath(const std::string& path, Guid& interfaceClass);
