// The stand-in for the maker's chart reader library (libUlo_Rolvo.so): its
// C entry points, answered by the virtual bench.

#include "RolvoStandIn.h"

using Kalvex::Bench::RolvoStandIn;

extern "C" {

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_GetOption(const char* device, const char* key, char* buffer, uint32_t* size)
{
    return RolvoStandIn::Instance().GetOption(device, key, buffer, size);
}

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_SetOption(const char* device, const char* key, const char* value)
{
    return RolvoStandIn::Instance().SetOption(device, key, value);
}

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_IsChartInserted(const char* device, int32_t* inserted)
{
    return RolvoStandIn::Instance().IsChartInserted(device, inserted);
}

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_MoveHome(const char* device)
{
    return RolvoStandIn::Instance().MoveHome(device);
}

} // extern "C"
