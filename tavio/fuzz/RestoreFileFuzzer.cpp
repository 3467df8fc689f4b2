// libFuzzer target: a restore file comes from a customer's mail, so its
// parser must hold on any bytes, and whatever it accepts must be a record
// that writes back to the same block.

#include "RestoreFile.h"

#include <cstddef>
#include <cstdint>

using namespace Ombrix::DeviceDriver::Ulo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RestoreFile parsed = RestoreFile::Parse(bytes);
    if (!parsed.IsValid()) {
        if (parsed.problem == RestoreFile::Problem::None)
            __builtin_trap();
        return 0;
    }
    if (parsed.record.instrumentNumber != parsed.number || parsed.record.deviceType != 1)
        __builtin_trap();
    // The accepted record, written as a report writes it, reads back unchanged.
    const QByteArray encoded = parsed.record.Encode();
    const RestoreFile again = RestoreFile::Parse(DeviceDataBlockText("Tavio", parsed.number, encoded).toLatin1());
    if (!again.IsValid() || again.record.Encode() != encoded)
        __builtin_trap();
    return 0;
}
