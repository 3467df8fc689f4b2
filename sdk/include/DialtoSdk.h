/*
 * The C interface of the Ombrix Dialto library (dial spectrophotometer).
 * Kalvex never links the library: it loads it at run time (DialtoLibrary.h),
 * so the maker's build and the bench's stand-in are interchangeable. The
 * library drives one instrument at a time; its entries take no handle.
 * (A Windows build binds them by the ordinals noted beside each.)
 */
#ifndef OMBRIX_DIALTO_SDK_H
#define OMBRIX_DIALTO_SDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define DIALTO_API __declspec(dllexport)
#define DIALTO_CALL __cdecl
#else
#define DIALTO_API __attribute__((visibility("default")))
#define DIALTO_CALL
#endif

/* One integer space for statuses, button states and dial positions. */
enum {
    DIALTO_OK = 0,
    DIALTO_ERR_NOT_READY = 1,
    DIALTO_ERR_NOT_CONNECTED = 2,
    DIALTO_ERR_COMMUNICATION = 3,
    DIALTO_ERR_CORRUPTED = 4,
    DIALTO_ERR_NO_MEASUREMODE = 5,
    DIALTO_ERR_NOT_CALIBRATED = 6,
    DIALTO_ERR_WRONG_SENSOR_POSITION = 7,
    DIALTO_ERR_NO_SUBSTRATE_WHITE = 8,
    DIALTO_ERR_STRIP_RECOGNITION = 9,
    DIALTO_ERR_CHART_CORRELATION = 10,
    DIALTO_ERR_NO_REFERENCE_CHART_LINE = 11,
    DIALTO_ERR_NO_DATA = 12,
    DIALTO_ERR_INVALID_ARGUMENT = 13,
    DIALTO_ERR_EXCEPTION = 15,
    DIALTO_ERR_UNKNOWN = 16,

    DIALTO_BUTTON_PRESSED = 1000,     /* held down now */
    DIALTO_BUTTON_NOT_PRESSED = 1001, /* up */
    DIALTO_BUTTON_WAS_PRESSED = 1002, /* pressed and released since the last query (advanced mode) */

    DIALTO_POSITION_SUBSTRATE = 2000, /* the "down" position */
    DIALTO_POSITION_CALIBRATION = 2001,
    DIALTO_POSITION_PROJECTOR = 2002,
    DIALTO_POSITION_AMBIENT = 2003
};

/* Codes of the events the library passes to the registered handler. */
enum {
    DIALTO_EVENT_BUTTON = 1,
    DIALTO_EVENT_DIAL = 2,
    DIALTO_EVENT_ATTACHED = 3,
    DIALTO_EVENT_DISCONNECTED = 4
};

/* Operation codes of DialtoPrivate. */
enum {
    DIALTO_PRIVATE_RAW_ACCESS = 0,
    DIALTO_PRIVATE_CHIP_IDENTITY = 1,
    DIALTO_PRIVATE_RAW_SCANS = 2
};

#define DIALTO_RAW_SCAN_VALUES 137

/* Parameter blocks of DialtoPrivate: little-endian, packed. */
#pragma pack(push, 1)
typedef struct DialtoRawAccessBlock {
    int32_t device;
    uint8_t on; /* 1 on, 0 off */
} DialtoRawAccessBlock;

typedef struct DialtoChipIdentityBlock {
    int32_t device;
    int32_t* outputs[6]; /* set to 0 before the call, not used after it */
    uint8_t chipId[8];   /* filled in by the library */
} DialtoChipIdentityBlock;

typedef struct DialtoRawScanBlock {
    int32_t device;
    uint8_t illumination; /* 1 lamp on, 0 dark */
    uint8_t reserved1[2];
    uint8_t reserved2;
    int32_t ticks;        /* integration time in ticks */
    int32_t scansAsked;
    int32_t* scanCount;   /* asked before the call, delivered after it */
    int32_t** buffers;    /* scansAsked pointers to DIALTO_RAW_SCAN_VALUES values each */
} DialtoRawScanBlock;
#pragma pack(pop)

/* identity: the instrument's serial number, zero-terminated. */
typedef void(DIALTO_CALL* DialtoEventHandler)(int event, const char* identity, void* context);

DIALTO_API int DIALTO_CALL DialtoCalibrate(void);                                  /* 1 */
DIALTO_API int DIALTO_CALL DialtoGetSampleCount(void);                             /* 4 */
DIALTO_API const char* DIALTO_CALL DialtoGetOption(const char* key);               /* 5: owned by the library */
DIALTO_API int DIALTO_CALL DialtoGetDialPosition(void);                            /* 6 */
DIALTO_API int DIALTO_CALL DialtoGetResult(float* values, int sample);             /* 8: 3 values */
DIALTO_API int DIALTO_CALL DialtoGetConnectionStatus(void);                        /* 9: 0 connected */
DIALTO_API int DIALTO_CALL DialtoGetButtonState(void);                             /* 10 */
DIALTO_API int DIALTO_CALL DialtoSetOption(const char* key, const char* value);    /* 11 */
DIALTO_API int DIALTO_CALL DialtoTriggerMeasurement(void);                         /* 14 */
DIALTO_API int DIALTO_CALL DialtoRegisterEventHandler(DialtoEventHandler handler, void* context); /* 17 */
DIALTO_API int DIALTO_CALL DialtoReleaseEventHandler(int reserved);                /* 18: always 0 */
DIALTO_API int DIALTO_CALL DialtoPrivate(int operation, void* block);              /* 19 */

#ifdef __cplusplus
}
#endif

#endif /* OMBRIX_DIALTO_SDK_H */
