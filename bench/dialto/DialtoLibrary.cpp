// The stand-in for the maker's Dialto library (libDialto.so): its C entry
// points, answered by the virtual bench.

#include "CallLedger.h"
#include "DialtoStandIn.h"

using Kalvex::Bench::CallLedger;
using Kalvex::Bench::DialtoStandIn;

extern "C" {

DIALTO_API int DIALTO_CALL DialtoCalibrate(void)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().Calibrate();
}
DIALTO_API int DIALTO_CALL DialtoGetSampleCount(void)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().GetSampleCount();
}
DIALTO_API const char* DIALTO_CALL DialtoGetOption(const char* key)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().GetOption(key);
}
DIALTO_API int DIALTO_CALL DialtoGetDialPosition(void)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().GetDialPosition();
}
DIALTO_API int DIALTO_CALL DialtoGetResult(float* values, int sample)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().GetResult(values, sample);
}
DIALTO_API int DIALTO_CALL DialtoGetConnectionStatus(void)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().GetConnectionStatus();
}
DIALTO_API int DIALTO_CALL DialtoGetButtonState(void)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().GetButtonState();
}
DIALTO_API int DIALTO_CALL DialtoSetOption(const char* key, const char* value)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().SetOption(key, value);
}
DIALTO_API int DIALTO_CALL DialtoTriggerMeasurement(void)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().TriggerMeasurement();
}
DIALTO_API int DIALTO_CALL DialtoRegisterEventHandler(DialtoEventHandler handler, void* context)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().RegisterEventHandler(handler, context);
}
DIALTO_API int DIALTO_CALL DialtoReleaseEventHandler(int reserved)
{
    const CallLedger::Call call("Dialto", CallLedger::Call::LettingGo);
    return DialtoStandIn::Instance().ReleaseEventHandler(reserved);
}
DIALTO_API int DIALTO_CALL DialtoPrivate(int operation, void* block)
{
    const CallLedger::Call call("Dialto");
    return DialtoStandIn::Instance().Private(operation, block);
}

} // extern "C"
