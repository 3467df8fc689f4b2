// libFuzzer target: device interface paths come from the system and from
// plug-in libraries, so their parsing must hold on any bytes.

#include "DevicePath.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    int vendorId = -1;
    int productId = -1;
    if (ParseVidPid(path, vendorId, productId)) {
        if (vendorId < 0 || vendorId > 0xFFFF || productId < 0 || productId > 0xFFFF)
            __builtin_trap();
        // Whatever parsed must survive the round trip through a path we build.
        int again = -1;
        int againProduct = -1;
        const std::string built = MakeDevicePath(vendorId, productId, "1-1", GUID_DEVINTERFACE_USB_DEVICE);
        if (!ParseVidPid(built, again, againProduct) || again != vendorId || againProduct != productId)
            __builtin_trap();
    }
    Guid interfaceClass;
    if (InterfaceClassOfPath(path, interfaceClass)) {
        Guid reread;
        if (!Guid::Parse(interfaceClass.ToString(), reread) || !(reread == interfaceClass))
            __builtin_trap();
    }
    return 0;
}
