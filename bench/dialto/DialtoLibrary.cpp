// The stand-in for the maker's Dialto library (libDialto.so): its C entry
// points, answered by the virtual bench.

#include "DialtoStandIn.h"

using Kalvex::Bench::DialtoStandIn;

extern "C" {

DIALTO_API int DIALTO_CALL DialtoCalibrate(void) { return DialtoStandIn::Instance().Calibrate(); }
DIALTO_API int DIALTO_CALL DialtoGetSampleCount(void) { return DialtoStandIn::Instance().GetSampleCount(); }
DIALTO_API const char* DIALTO_CALL DialtoGetOption(const char* key) { return DialtoStandIn::Instance().GetOption(key); }
DIALTO_API int DIALTO_CALL DialtoGetDialPosition(void) { return DialtoStandIn::Instance().GetDialPosition(); }
DIALTO_API int DIALTO_CALL DialtoGetResult(float* values, int sample)
{
    return DialtoStandIn::Instance().GetResult(values, sample);
}
DIALTO_API int DIALTO_CALL DialtoGetConnectionStatus(void) { return DialtoStandIn::Instance().GetConnectionStatus(); }
DIALTO_API int DIALTO_CALL DialtoGetButtonState(void) { return DialtoStandIn::Instance().GetButtonState(); }
DIALTO_API int DIALTO_CALL DialtoSetOption(const char* key, const char* value)
{
    return DialtoStandIn::Instance().SetOption(key, value);
}
DIALTO_API int DIALTO_CALL DialtoTriggerMeasurement(void) { return DialtoStandIn::Instance().TriggerMeasurement(); }
DIALTO_API int DIALTO_CALL DialtoRegisterEventHandler(DialtoEventHandler handler, void* context)
{
    return DialtoStandIn::Instance().RegisterEventHandler(handler, context);
}
DIALTO_API int DIALTO_CALL DialtoReleaseEventHandler(int reserved)
{
    return DialtoStandIn::Instance().ReleaseEventHandler(reserved);
}
DIALTO_API int DIALTO_CALL DialtoPrivate(int operation, void* block)
{
    return DialtoStandIn::Instance().Private(operation, block);
}

} // extern "C"
