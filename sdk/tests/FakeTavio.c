/* A minimal library with a few of the Tavio entry points, for the binding's tests. */
#include "ombrix/UloSdk.h"

#include <string.h>

/* Copies text with its terminator into buffer. A null or too-short buffer gets only the needed
   size back and ULO_ERR_BAD_BUFFER; "9.9.1", for example, needs 6. */
static ULO_Result Copy(const char* text, char* buffer, uint32_t* size)
{
    uint32_t needed = (uint32_t)strlen(text) + 1;
    if (!buffer || *size < needed) {
        *size = needed;
        return ULO_ERR_BAD_BUFFER;
    }
    memcpy(buffer, text, needed);
    *size = needed;
    return ULO_OK;
}

/* Answers only these three keys; any other key is ULO_ERR_INVALID_ARGUMENT. */
ULO_API ULO_Result ULO_GetGlobalOption(const char* key, char* buffer, uint32_t* size)
{
    if (strcmp(key, "SDKVersion") == 0)
        return Copy("9.9.1", buffer, size);
    if (strcmp(key, "LastErrorText") == 0)
        return Copy("fake error", buffer, size);
    if (strcmp(key, "LastErrorNumber") == 0)
        return Copy("77", buffer, size);
    return ULO_ERR_INVALID_ARGUMENT;
}

ULO_API ULO_Result ULO_OpenDevice(ULO_Handle handle)
{
    /* Only handle 5 opens; every other handle is refused as not connected. */
    return handle == 5 ? ULO_OK : ULO_ERR_DEVICE_NOT_CONNECTED;
}
