/*
 * Converts a Guid to and from its braced hexadecimal text, and orders and compares Guids field by
 * field. It also defines the generic USB device class. Parse checks the text against a fixed
 * layout and reads 32 nibbles into 16 bytes. It then packs bytes 0–7 big-endian into data1, data2
 * and data3 and copies the last eight into data4, the same field order ToString writes.
 */
#include "Guid.h"

#include <cstdio>
#include <cstring>

const Guid GUID_DEVINTERFACE_USB_DEVICE{0xA5DCBF10, 0x6530, 0x11D2,
                                        {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

std::string Guid::ToString() const
{
    // 38 characters plus the terminator.
    char text[39];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  unsigned(data1), unsigned(data2), unsigned(data3), data4[0], data4[1],
                  data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool Guid::Parse(const std::string& text, Guid& guid)
{
    // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
    static const char layout[] = "{........-....-....-....-............}";
    // The layout string holds 38 characters, matching the size of the ToString output.
    if (text.size() != sizeof layout - 1)
        return false;
    std::uint8_t bytes[16];
    int nibbles = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Braces and hyphens must match exactly. Each '.' position gives one nibble, high nibble
        // first.
        if (layout[i] != '.') {
            if (text[i] != layout[i])
                return false;
            continue;
        }
        const int value = HexValue(text[i]);
        if (value < 0)
            return false;
        if (nibbles % 2 == 0)
            bytes[nibbles / 2] = std::uint8_t(value << 4);
        else
            bytes[nibbles / 2] |= std::uint8_t(value);
        ++nibbles;
    }
    // For example, "{00873fdf-..." gives the bytes 00 87 3f df, so data1 is 0x00873FDF.
    guid.data1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16
                 | std::uint32_t(bytes[2]) << 8 | bytes[3];
    guid.data2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
    guid.data3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
    // guid is written only after every character has been checked, so a failed Parse leaves it
    // unchanged.
    std::memcpy(guid.data4, bytes + 8, 8);
    return true;
}

bool Guid::operator==(const Guid& other) const
{
    return data1 == other.data1 && data2 == other.data2 && data3 == other.data3
           && std::memcmp(data4, other.data4, 8) == 0;
}

// data4 is compared byte by byte as unsigned values through memcmp.
bool Guid::operator<(const Guid& other) const
{
    if (data1 != other.data1)
        return data1 < other.data1;
    if (data2 != other.data2)
        return data2 < other.data2;
    if (data3 != other.data3)
        return data3 < other.data3;
    return std::memcmp(data4, other.data4, 8) < 0;
}
