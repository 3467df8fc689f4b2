// The stand-in for the maker's Tavio library (libTavio.so): its C entry
// points, answered by the virtual bench.

#include "CallLedger.h"
#include "UloStandIn.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::StandInCall;
using Kalvex::Bench::UloStandIn;

extern "C" {

// Each entry point hands its arguments to the UloStandIn member of the same role through
// StandInCall, naming the library "Tavio" so that the call ledger can tell whose call is running.
ULO_API ULO_Result ULO_CALL ULO_GetDevices(const ULO_Handle** handles, uint32_t* count)
{
    return StandInCall("Tavio", &UloStandIn::GetDevices, handles, count);
}

ULO_API ULO_Result ULO_CALL ULO_OpenDevice(ULO_Handle handle)
{
    return StandInCall("Tavio", &UloStandIn::OpenDevice, handle);
}

ULO_API ULO_Result ULO_CALL ULO_CloseDevice(ULO_Handle handle)
{
    // Closing is passed as LettingGo, so the ledger does not count a close as use of the
    // instrument.
    return StandInCall("Tavio", CallLedger::Call::LettingGo, &UloStandIn::CloseDevice, handle);
}

ULO_API uint32_t ULO_CALL ULO_GetConnectionStatus(ULO_Handle handle)
{
    // The answer is a status value, not a ULO_Result. A failed lookup shows up only as a
    // disconnected status.
    return StandInCall("Tavio", &UloStandIn::GetConnectionStatus, handle);
}

ULO_API ULO_Result ULO_CALL ULO_GetOption(ULO_Handle handle, const char* key, char* buffer, uint32_t* size)
{
    return StandInCall("Tavio", &UloStandIn::GetOption, handle, key, buffer, size);
}

ULO_API ULO_Result ULO_CALL ULO_SetOption(ULO_Handle handle, const char* key, const char* value)
{
    return StandInCall("Tavio", &UloStandIn::SetOption, handle, key, value);
}

ULO_API ULO_Result ULO_CALL ULO_GetGlobalOption(const char* key, char* buffer, uint32_t* size)
{
    return StandInCall("Tavio", &UloStandIn::GetGlobalOption, key, buffer, size);
}

ULO_API const char* ULO_CALL ULO_GetGlobalOptionD(const char* key)
{
    return StandInCall("Tavio", &UloStandIn::GetGlobalOptionD, key);
}

ULO_API ULO_Result ULO_CALL ULO_SetGlobalOption(const char* key, const char* value)
{
    return StandInCall("Tavio", &UloStandIn::SetGlobalOption, key, value);
}

ULO_API ULO_Result ULO_CALL ULO_Calibrate(ULO_Handle handle)
{
    return StandInCall("Tavio", &UloStandIn::Calibrate, handle);
}

ULO_API ULO_Result ULO_CALL ULO_TriggerMeasurement(ULO_Handle handle)
{
    return StandInCall("Tavio", &UloStandIn::TriggerMeasurement, handle);
}

ULO_API ULO_Result ULO_CALL ULO_GetTriStimulus(ULO_Handle handle, float* values, uint32_t index)
{
    return StandInCall("Tavio", &UloStandIn::GetTriStimulus, handle, values, index);
}

ULO_API ULO_Result ULO_CALL ULO_GetSpectrum(ULO_Handle handle, float* values, uint32_t index)
{
    return StandInCall("Tavio", &UloStandIn::GetSpectrum, handle, values, index);
}

ULO_API ULO_Result ULO_CALL ULO_RegisterDeviceEventHandler(ULO_DeviceEventHandler handler, void* context)
{
    // A null handler withdraws registration and is recorded as letting go. Any other handler is
    // recorded as use.
    const auto kind = handler ? CallLedger::Call::Using : CallLedger::Call::LettingGo;
    return StandInCall("Tavio", kind, &UloStandIn::RegisterDeviceEventHandler, handler, context);
}

// Only the Tavio's private commands arrive here. Table private commands come through ULOT_Private
// in the Gantro library.
ULO_API ULO_Result ULO_CALL ULO_Private(ULO_Handle handle, uint32_t command, void* block)
{
    return StandInCall("Tavio", &UloStandIn::Private, handle, command, block);
}

} // extern "C"
