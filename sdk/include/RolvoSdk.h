/*
 * The C interface of the Ombrix chart reader library (Rolvo, "Ulo_Rolvo").
 * Kalvex never links it: it loads it at run time (see RolvoLibrary.h), so
 * the maker's build and the bench's stand-in are interchangeable.
 *
 * A reader is named by its device interface path. A null device addresses
 * the library itself (its version, its last error, its reset).
 */
#ifndef OMBRIX_ROLVO_SDK_H
#define OMBRIX_ROLVO_SDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ROLVO_API __declspec(dllexport)
#define ROLVO_CALL __stdcall
#else
#define ROLVO_API __attribute__((visibility("default")))
#define ROLVO_CALL
#endif

typedef uint32_t ROLVO_Result; /* 0: success */

/* Result codes */
enum {
    ROLVO_OK = 0,
    ROLVO_ERR_EXCEPTION = 1,
    ROLVO_ERR_BAD_BUFFER = 2,          /* the buffer is too small: size holds the length needed */
    ROLVO_ERR_INVALID_ARGUMENT = 10,
    ROLVO_ERR_DEVICE_NOT_OPEN = 11,    /* also a reader that left and is back: its session is gone */
    ROLVO_ERR_DEVICE_NOT_CONNECTED = 12,
    ROLVO_ERR_DEVICE_IN_USE = 51,
    ROLVO_ERR_CARRIAGE_BLOCKED = 80,   /* the carriage did not reach its home sensor */
    ROLVO_ERR_UNKNOWN_OPTION = 90
};

/*
 * Options, both NUL-terminated text.
 *   Library (device null): "VersionMajor", "VersionMinor", "VersionRevision",
 *     "VersionBuild" (read); "LastErrorText", "LastErrorNumber" (read, the
 *     calling thread's last failure); "Reset" = "All" (write: closes every
 *     reader).
 *   Reader: "Connection" = "Open" or "Close" (write; a reader must be open
 *     for everything else); "SerialNumber", "FirmwareVersion",
 *     "CarriagePosition" (millimetres from the home sensor, one decimal)
 *     (read).
 * GetOption with a null buffer, or one smaller than the value, answers
 * ROLVO_ERR_BAD_BUFFER and stores the size needed (with the NUL) in size.
 */
ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_GetOption(const char* device, const char* key, char* buffer, uint32_t* size);
ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_SetOption(const char* device, const char* key, const char* value);

/* Whether the chart sensor at the feeder sees a sheet: *inserted 1 or 0. */
ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_IsChartInserted(const char* device, int32_t* inserted);

/* Drives the carriage to its home sensor; returns once it is there. */
ROLVO_API ROLVO_Result ROLVO_CALL ROLVO_MoveHome(const char* device);

#ifdef __cplusplus
}
#endif

#endif /* OMBRIX_ROLVO_SDK_H */
