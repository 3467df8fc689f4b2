// The stand-in for the maker's Gantro table extension (libGantro.so). It
// shares the Tavio stand-in's devices; its table calls move the bench's
// simulated Gantro (see UloStandIn and GantroBench).

#include "CallLedger.h"
#include "UloStandIn.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::UloStandIn;

extern "C" {

ULO_API ULO_Result ULO_CALL ULO_SetPosition(ULO_Handle handle, float x, float y)
{
    const CallLedger::Call call("Gantro");
    return UloStandIn::Instance().SetPosition(handle, x, y);
}

ULO_API ULO_Result ULO_CALL ULO_GetPosition(ULO_Handle handle, float* x, float* y)
{
    const CallLedger::Call call("Gantro");
    return UloStandIn::Instance().GetPosition(handle, x, y);
}

ULO_API ULO_Result ULO_CALL ULO_Scan(ULO_Handle handle, float startX, float startY, float endX, float endY)
{
    const CallLedger::Call call("Gantro");
    return UloStandIn::Instance().Scan(handle, startX, startY, endX, endY);
}

ULO_API ULO_Result ULO_CALL ULO_MoveToHomePosition(ULO_Handle handle)
{
    const CallLedger::Call call("Gantro");
    return UloStandIn::Instance().MoveToHomePosition(handle);
}

ULO_API ULO_Result ULO_CALL ULO_RegisterTableExtensions(void)
{
    const CallLedger::Call call("Gantro");
    return UloStandIn::Instance().RegisterTableExtensions();
}

ULO_API ULO_Result ULO_CALL ULOT_Private(ULO_Handle handle, uint32_t command, void* block)
{
    const CallLedger::Call call("Gantro");
    return UloStandIn::Instance().TablePrivate(handle, command, block);
}

} // extern "C"
