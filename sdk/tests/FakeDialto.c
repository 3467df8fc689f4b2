/* A Dialto library with only some of its entry points, for the binding's tests. */
#include "DialtoSdk.h"

#include <string.h>

DIALTO_API const char* DIALTO_CALL DialtoGetOption(const char* key)
{
    if (strcmp(key, "SDKVersion") == 0)
        return "9.9.2";
    if (strcmp(key, "LastErrorText") == 0)
        return "fake error";
    return "";
}

DIALTO_API int DIALTO_CALL DialtoGetConnectionStatus(void)
{
    return 0;
}
