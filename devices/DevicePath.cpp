#include "DevicePath.h"

#include <cstdio>
#include <vector>

namespace {

// Empty pieces from "##" or a trailing '#' are skipped: "a##b#" gives {"a", "b"}. Testing start <=
// size lets the piece after the last '#' be taken.
std::vector<std::string> Fields(const std::string& path)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find('#', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            fields.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// ASCII only, whatever the locale.
char LowerC(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Reads "<prefix><hex digits>" at pos; ids wider than 16 bits are refused,
// so a long run of digits can never overflow.
bool ReadId(const std::string& text, std::string::size_type& pos, const char* prefix, int& id)
{
    // The prefix must match character by character, and pos ends just past it. Only lower-case hex
    // digits are read, so callers lower the text first.
    for (; *prefix; ++prefix, ++pos) {
        if (pos >= text.size() || text[pos] != *prefix)
            return false;
    }
    long value = 0;
    const std::string::size_type first = pos;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        value = value * 16 + digit;
        // The value is at most 0xFFFF before each step, so the long never overflows: "10000" fails
        // at its fifth digit.
        if (value > 0xFFFF)
            return false;
    }
    // A prefix with no digit after it fails.
    if (pos == first)
        return false;
    id = int(value);
    return true;
}

} // namespace

bool ParseVidPid(const std::string& path, int& vendorId, int& productId)
{
    const std::vector<std::string> fields = Fields(path);
    if (fields.size() < 2)
        return false;
    std::string field = fields[1];
    for (char& c : field)
        c = LowerC(c);
    std::string::size_type pos = 0;
    int vid = 0;
    int pid = 0;
    // pos is carried over, so "&pid_" must follow the vendor digits directly:
    // "VID_0971&PID_2000&MI_00" gives 0x971 and 0x2000.
    if (!ReadId(field, pos, "vid_", vid) || !ReadId(field, pos, "&pid_", pid))
        return false;
    // The outputs are written only on success.
    vendorId = vid;
    productId = pid;
    return true;
}

std::string MakeDevicePath(int vendorId, int productId, const std::string& instance,
                           const Guid& interfaceClass)
{
    char ids[32];
    // Masking to 16 bits keeps each id to exactly four digits: 0x971 becomes "0971".
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x", unsigned(vendorId) & 0xFFFF,
                  unsigned(productId) & 0xFFFF);
    std::string lowerInstance = instance;
    for (char& c : lowerInstance)
        c = LowerC(c);
    return "\\\\?\\usb#" + std::string(ids) + "#" + lowerInstance + "#" + interfaceClass.ToString();
}

bool InterfaceClassOfPath(const std::string& path, Guid& interfaceClass)
{
    const std::string::size_type hash = path.rfind('#');
    // Parse needs the exact 38-character braced form, so any text after the class makes this
    // false.
    return hash != std::string::npos && Guid::Parse(path.substr(hash + 1), interfaceClass);
}
