// The stand-in for the maker's Gantro table extension (libGantro.so). It
// shares the Tavio stand-in's devices; its table calls move the bench's
// simulated Gantro (see UloStandIn and GantroBench).

#include "CallLedger.h"
#include "UloStandIn.h"

using Kalvex::Bench::StandInCall;
using Kalvex::Bench::UloStandIn;

extern "C" {

ULO_API ULO_Result ULO_CALL ULO_SetPosition(ULO_Handle handle, float x, float y)
{
    return StandInCall("Gantro", &UloStandIn::SetPosition, handle, x, y);
}

ULO_API ULO_Result ULO_CALL ULO_GetPosition(ULO_Handle handle, float* x, float* y)
{
    return StandInCall("Gantro", &UloStandIn::GetPosition, handle, x, y);
}

ULO_API ULO_Result ULO_CALL ULO_Scan(ULO_Handle handle, float startX, float startY, float endX, float endY)
{
    return StandInCall("Gantro", &UloStandIn::Scan, handle, startX, startY, endX, endY);
}

ULO_API ULO_Result ULO_CALL ULO_MoveToHomePosition(ULO_Handle handle)
{
    return StandInCall("Gantro", &UloStandIn::MoveToHomePosition, handle);
}

ULO_API ULO_Result ULO_CALL ULO_RegisterTableExtensions(void)
{
    return StandInCall("Gantro", &UloStandIn::RegisterTableExtensions);
}

ULO_API ULO_Result ULO_CALL ULOT_Private(ULO_Handle handle, uint32_t command, void* block)
{
    return StandInCall("Gantro", &UloStandIn::TablePrivate, handle, command, block);
}

} // extern "C"
