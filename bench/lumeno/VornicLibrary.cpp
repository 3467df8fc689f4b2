// The stand-in for the maker's colorimeter toolkit (libVornic.so): its C
// entry points, answered by the virtual bench.

#include "CallLedger.h"
#include "VornicStandIn.h"
#include "ombrix/LumenoToolkit.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::VornicStandIn;

extern "C" {

VRN_API int VRN_CALL vrnSetVendorProduct(int vendorId, int productId)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().SetVendorProduct(vendorId, productId);
}

VRN_API int VRN_CALL vrnOpenUSBChromaPW(char* version, const char* accessCode)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().Open(version, accessCode);
}

VRN_API int VRN_CALL vrnCloseCalibrator(void)
{
    const CallLedger::Call call("Vornic", CallLedger::Call::LettingGo);
    return VornicStandIn::Instance().Close();
}

VRN_API int VRN_CALL vrnGetDevicePath(char* buffer, int size)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().GetDevicePath(buffer, size);
}

VRN_API int VRN_CALL vrnGetCalibratorSerialNumber(void)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().GetSerialNumber();
}

VRN_API int VRN_CALL vrnGetToolkitRev(char* buffer)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().GetToolkitRev(buffer);
}

VRN_API int VRN_CALL vrnSupportsFunction(int function)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().SupportsFunction(function);
}

VRN_API int VRN_CALL vrnSelectCalibration(int lcd)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().SelectCalibration(lcd);
}

VRN_API int VRN_CALL vrnSetDarkCurrentEx(void)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().SetDarkCurrent();
}

VRN_API int VRN_CALL vrnMeasMonFreqAndSetIntTime(int percent, double* frequency)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().MeasureRefreshRate(percent, frequency);
}

VRN_API int VRN_CALL vrnAutoMeasureYxy(int count, double* Yxy)
{
    const CallLedger::Call call("Vornic");
    return VornicStandIn::Instance().MeasureYxy(count, Yxy);
}

} // extern "C"
