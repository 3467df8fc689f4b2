// The stand-in for the maker's colorimeter toolkit (libVornic.so): its C
// entry points, answered by the virtual bench.

#include "CallLedger.h"
#include "VornicStandIn.h"
#include "ombrix/LumenoToolkit.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::StandInCall;
using Kalvex::Bench::VornicStandIn;

extern "C" {

// Each entry point passes its arguments unchanged to the matching method of the VornicStandIn
// singleton through StandInCall, under the toolkit name "Vornic", and returns that method's
// status.
VRN_API int VRN_CALL vrnSetVendorProduct(int vendorId, int productId)
{
    return StandInCall("Vornic", &VornicStandIn::SetVendorProduct, vendorId, productId);
}

VRN_API int VRN_CALL vrnOpenUSBChromaPW(char* version, const char* accessCode)
{
    return StandInCall("Vornic", &VornicStandIn::Open, version, accessCode);
}

VRN_API int VRN_CALL vrnCloseCalibrator(void)
{
    // Only this entry point hands StandInCall the ledger kind LettingGo ahead of the method.
    return StandInCall("Vornic", CallLedger::Call::LettingGo, &VornicStandIn::Close);
}

VRN_API int VRN_CALL vrnGetDevicePath(char* buffer, int size)
{
    return StandInCall("Vornic", &VornicStandIn::GetDevicePath, buffer, size);
}

VRN_API int VRN_CALL vrnGetCalibratorSerialNumber(void)
{
    return StandInCall("Vornic", &VornicStandIn::GetSerialNumber);
}

VRN_API int VRN_CALL vrnGetToolkitRev(char* buffer)
{
    return StandInCall("Vornic", &VornicStandIn::GetToolkitRev, buffer);
}

VRN_API int VRN_CALL vrnSupportsFunction(int function)
{
    return StandInCall("Vornic", &VornicStandIn::SupportsFunction, function);
}

VRN_API int VRN_CALL vrnSelectCalibration(int lcd)
{
    return StandInCall("Vornic", &VornicStandIn::SelectCalibration, lcd);
}

VRN_API int VRN_CALL vrnSetDarkCurrentEx(void)
{
    return StandInCall("Vornic", &VornicStandIn::SetDarkCurrent);
}

VRN_API int VRN_CALL vrnMeasMonFreqAndSetIntTime(int percent, double* frequency)
{
    return StandInCall("Vornic", &VornicStandIn::MeasureRefreshRate, percent, frequency);
}

VRN_API int VRN_CALL vrnAutoMeasureYxy(int count, double* Yxy)
{
    return StandInCall("Vornic", &VornicStandIn::MeasureYxy, count, Yxy);
}

} // extern "C"
