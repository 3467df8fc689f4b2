// The stand-in for the maker's colorimeter toolkit (libVornic.so): its C
// entry points, answered by the virtual bench.

#include "VornicStandIn.h"
#include "ombrix/LumenoToolkit.h"

using Kalvex::Bench::VornicStandIn;

extern "C" {

VRN_API int VRN_CALL vrnSetVendorProduct(int vendorId, int productId)
{
    return VornicStandIn::Instance().SetVendorProduct(vendorId, productId);
}

VRN_API int VRN_CALL vrnOpenUSBChromaPW(char* version, const char* accessCode)
{
    return VornicStandIn::Instance().Open(version, accessCode);
}

VRN_API int VRN_CALL vrnCloseCalibrator(void)
{
    return VornicStandIn::Instance().Close();
}

VRN_API int VRN_CALL vrnGetDevicePath(char* buffer, int size)
{
    return VornicStandIn::Instance().GetDevicePath(buffer, size);
}

VRN_API int VRN_CALL vrnGetCalibratorSerialNumber(void)
{
    return VornicStandIn::Instance().GetSerialNumber();
}

VRN_API int VRN_CALL vrnGetToolkitRev(char* buffer)
{
    return VornicStandIn::Instance().GetToolkitRev(buffer);
}

VRN_API int VRN_CALL vrnSupportsFunction(int function)
{
    return VornicStandIn::Instance().SupportsFunction(function);
}

VRN_API int VRN_CALL vrnSelectCalibration(int lcd)
{
    return VornicStandIn::Instance().SelectCalibration(lcd);
}

VRN_API int VRN_CALL vrnSetDarkCurrentEx(void)
{
    return VornicStandIn::Instance().SetDarkCurrent();
}

VRN_API int VRN_CALL vrnMeasMonFreqAndSetIntTime(int percent, double* frequency)
{
    return VornicStandIn::Instance().MeasureRefreshRate(percent, frequency);
}

VRN_API int VRN_CALL vrnAutoMeasureYxy(int count, double* Yxy)
{
    return VornicStandIn::Instance().MeasureYxy(count, Yxy);
}

} // extern "C"
