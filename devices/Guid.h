#pragma once

#include <cstdint>
#include <string>

// A device interface class identifier, laid out as a Windows GUID (16 bytes).
// Device interface paths carry it as their last field, in lower-case braces.
struct Guid
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    // "{00873fdf-61a8-11d1-aa5e-00c04fb1728b}"
    std::string ToString() const;
    // Reads the braced form, letters in either case; false on anything else.
    static bool Parse(const std::string& text, Guid& guid);

    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }
    bool operator<(const Guid& other) const;
};

// The class under which every USB device appears when its product has no
// interface class of its own.
extern const Guid GUID_DEVINTERFACE_USB_DEVICE;
