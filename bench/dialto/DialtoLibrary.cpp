// The stand-in for the maker's Dialto library (libDialto.so): its C entry
// points, answered by the virtual bench.

#include "CallLedger.h"
#include "DialtoStandIn.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::StandInCall;
using Kalvex::Bench::DialtoStandIn;

extern "C" {

// Every entry point forwards its arguments unchanged to the matching DialtoStandIn member through
// StandInCall, labelled "Dialto", and returns that member's answer.
DIALTO_API int DIALTO_CALL DialtoCalibrate(void)
{
    return StandInCall("Dialto", &DialtoStandIn::Calibrate);
}
DIALTO_API int DIALTO_CALL DialtoGetSampleCount(void)
{
    return StandInCall("Dialto", &DialtoStandIn::GetSampleCount);
}
DIALTO_API const char* DIALTO_CALL DialtoGetOption(const char* key)
{
    return StandInCall("Dialto", &DialtoStandIn::GetOption, key);
}
DIALTO_API int DIALTO_CALL DialtoGetDialPosition(void)
{
    return StandInCall("Dialto", &DialtoStandIn::GetDialPosition);
}
// values must hold three floats, and only sample 0 is accepted.
DIALTO_API int DIALTO_CALL DialtoGetResult(float* values, int sample)
{
    return StandInCall("Dialto", &DialtoStandIn::GetResult, values, sample);
}
DIALTO_API int DIALTO_CALL DialtoGetConnectionStatus(void)
{
    return StandInCall("Dialto", &DialtoStandIn::GetConnectionStatus);
}
DIALTO_API int DIALTO_CALL DialtoGetButtonState(void)
{
    return StandInCall("Dialto", &DialtoStandIn::GetButtonState);
}
DIALTO_API int DIALTO_CALL DialtoSetOption(const char* key, const char* value)
{
    return StandInCall("Dialto", &DialtoStandIn::SetOption, key, value);
}
DIALTO_API int DIALTO_CALL DialtoTriggerMeasurement(void)
{
    return StandInCall("Dialto", &DialtoStandIn::TriggerMeasurement);
}
DIALTO_API int DIALTO_CALL DialtoRegisterEventHandler(DialtoEventHandler handler, void* context)
{
    return StandInCall("Dialto", &DialtoStandIn::RegisterEventHandler, handler, context);
}
DIALTO_API int DIALTO_CALL DialtoReleaseEventHandler(int reserved)
{
    return StandInCall("Dialto", CallLedger::Call::LettingGo, &DialtoStandIn::ReleaseEventHandler, reserved);
}
// The type the block is read as depends on operation.
DIALTO_API int DIALTO_CALL DialtoPrivate(int operation, void* block)
{
    return StandInCall("Dialto", &DialtoStandIn::Private, operation, block);
}

} // extern "C"
