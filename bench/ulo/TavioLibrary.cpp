// The stand-in for the maker's Tavio library (libTavio.so): its C entry
// points, answered by the virtual bench.

#include "CallLedger.h"
#include "UloStandIn.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::UloStandIn;

extern "C" {

ULO_API ULO_Result ULO_CALL ULO_GetDevices(const ULO_Handle** handles, uint32_t* count)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetDevices(handles, count);
}

ULO_API ULO_Result ULO_CALL ULO_OpenDevice(ULO_Handle handle)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().OpenDevice(handle);
}

ULO_API ULO_Result ULO_CALL ULO_CloseDevice(ULO_Handle handle)
{
    const CallLedger::Call call("Tavio", CallLedger::Call::LettingGo);
    return UloStandIn::Instance().CloseDevice(handle);
}

ULO_API uint32_t ULO_CALL ULO_GetConnectionStatus(ULO_Handle handle)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetConnectionStatus(handle);
}

ULO_API ULO_Result ULO_CALL ULO_GetOption(ULO_Handle handle, const char* key, char* buffer, uint32_t* size)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetOption(handle, key, buffer, size);
}

ULO_API ULO_Result ULO_CALL ULO_SetOption(ULO_Handle handle, const char* key, const char* value)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().SetOption(handle, key, value);
}

ULO_API ULO_Result ULO_CALL ULO_GetGlobalOption(const char* key, char* buffer, uint32_t* size)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetGlobalOption(key, buffer, size);
}

ULO_API const char* ULO_CALL ULO_GetGlobalOptionD(const char* key)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetGlobalOptionD(key);
}

ULO_API ULO_Result ULO_CALL ULO_SetGlobalOption(const char* key, const char* value)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().SetGlobalOption(key, value);
}

ULO_API ULO_Result ULO_CALL ULO_Calibrate(ULO_Handle handle)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().Calibrate(handle);
}

ULO_API ULO_Result ULO_CALL ULO_TriggerMeasurement(ULO_Handle handle)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().TriggerMeasurement(handle);
}

ULO_API ULO_Result ULO_CALL ULO_GetTriStimulus(ULO_Handle handle, float* values, uint32_t index)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetTriStimulus(handle, values, index);
}

ULO_API ULO_Result ULO_CALL ULO_GetSpectrum(ULO_Handle handle, float* values, uint32_t index)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().GetSpectrum(handle, values, index);
}

ULO_API ULO_Result ULO_CALL ULO_RegisterDeviceEventHandler(ULO_DeviceEventHandler handler, void* context)
{
    const CallLedger::Call call("Tavio", handler ? CallLedger::Call::Using : CallLedger::Call::LettingGo);
    return UloStandIn::Instance().RegisterDeviceEventHandler(handler, context);
}

ULO_API ULO_Result ULO_CALL ULO_Private(ULO_Handle handle, uint32_t command, void* block)
{
    const CallLedger::Call call("Tavio");
    return UloStandIn::Instance().Private(handle, command, block);
}

} // extern "C"
