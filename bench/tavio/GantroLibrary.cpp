// The stand-in for the maker's Gantro table extension (libGantro.so). It
// shares the Tavio stand-in's devices; its table calls are answered by the
// bench (no table is simulated yet, see UloStandIn::TableCall).

#include "UloStandIn.h"

using Kalvex::Bench::UloStandIn;

extern "C" {

ULO_API ULO_Result ULO_CALL ULO_SetPosition(ULO_Handle handle, float x, float y)
{
    (void)x;
    (void)y;
    return UloStandIn::Instance().TableCall(handle, "ULO_SetPosition");
}

ULO_API ULO_Result ULO_CALL ULO_GetPosition(ULO_Handle handle, float* x, float* y)
{
    (void)x;
    (void)y;
    return UloStandIn::Instance().TableCall(handle, "ULO_GetPosition");
}

ULO_API ULO_Result ULO_CALL ULO_Scan(ULO_Handle handle, float startX, float startY, float endX, float endY)
{
    (void)startX;
    (void)startY;
    (void)endX;
    (void)endY;
    return UloStandIn::Instance().TableCall(handle, "ULO_Scan");
}

ULO_API ULO_Result ULO_CALL ULO_MoveToHomePosition(ULO_Handle handle)
{
    return UloStandIn::Instance().TableCall(handle, "ULO_MoveToHomePosition");
}

ULO_API ULO_Result ULO_CALL ULO_RegisterTableExtensions(void)
{
    return UloStandIn::Instance().RegisterTableExtensions();
}

ULO_API ULO_Result ULO_CALL ULOT_Private(ULO_Handle handle, uint32_t command, void* block)
{
    return UloStandIn::Instance().TablePrivate(handle, command, block);
}

} // extern "C"
