// The stand-in for the maker's chart reader library (libUlo_Rolvo.so): its
// C entry points, answered by the virtual bench.

#include "CallLedger.h"
#include "RolvoStandIn.h"

#include <cstring>

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::StandInCall;
using Kalvex::Bench::RolvoStandIn;

namespace {
// Closing a reader's session lets it go: a run may close a reader that left.
bool ClosesReader(const char* key, const char* value)
{
    return key && value && std::strcmp(key, "Connection") == 0 && std::strcmp(value, "Close") == 0;
}
} // namespace

extern "C" {

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_GetOption(const char* device, const char* key, char* buffer, uint32_t* size)
{
    return StandInCall("Rolvo", &RolvoStandIn::GetOption, device, key, buffer, size);
}

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_SetOption(const char* device, const char* key, const char* value)
{
    const auto kind = ClosesReader(key, value) ? CallLedger::Call::LettingGo : CallLedger::Call::Using;
    return StandInCall("Rolvo", kind, &RolvoStandIn::SetOption, device, key, value);
}

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_IsChartInserted(const char* device, int32_t* inserted)
{
    return StandInCall("Rolvo", &RolvoStandIn::IsChartInserted, device, inserted);
}

ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_MoveHome(const char* device)
{
    return StandInCall("Rolvo", &RolvoStandIn::MoveHome, device);
}

} // extern "C"
