/*
 * The C interface of the Ombrix spectrophotometer library (Tavio) and of its
 * scanning-table extension (Gantro). Kalvex never links these libraries: it
 * loads them at run time (see UloLibrary.h), so the maker's own builds and
 * the bench's stand-ins are interchangeable.
 */
#ifndef OMBRIX_ULO_SDK_H
#define OMBRIX_ULO_SDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ULO_API __declspec(dllexport)
#define ULO_CALL __stdcall
#else
#define ULO_API __attribute__((visibility("default")))
#define ULO_CALL
#endif

typedef uint32_t ULO_Handle; /* 0: no device */
typedef uint32_t ULO_Result; /* 0: success */

/* Result codes */
enum {
    ULO_OK = 0,
    ULO_ERR_EXCEPTION = 1,
    ULO_ERR_BAD_BUFFER = 2,
    ULO_ERR_INVALID_ARGUMENT = 10,
    ULO_ERR_DEVICE_NOT_OPEN = 11,
    ULO_ERR_DEVICE_NOT_CONNECTED = 12,
    ULO_ERR_DEVICE_NOT_CALIBRATED = 13,
    ULO_ERR_NO_DATA_AVAILABLE = 14,
    ULO_ERR_NO_MEASUREMODE_SET = 15,
    ULO_ERR_NO_REFERENCE_CHART_LINE = 17,
    ULO_ERR_NO_SUBSTRATE_WHITE = 18,
    ULO_ERR_DEVICE_ALREADY_OPEN = 20,
    ULO_ERR_DEVICE_IN_USE = 51,
    ULO_ERR_COMMUNICATION = 52,
    ULO_ERR_USB_POWER = 53,
    ULO_ERR_NOT_ON_WHITE_TILE = 54,
    ULO_ERR_STRIP_RECOGNITION = 60,
    ULO_ERR_CHART_CORRELATION = 61,
    ULO_ERR_INSUFFICIENT_MOVEMENT = 62,
    ULO_ERR_EXCESSIVE_MOVEMENT = 63,
    ULO_ERR_EARLY_SCAN_START = 64,
    ULO_ERR_USER_TIMEOUT = 65,
    ULO_ERR_INCOMPLETE_SCAN = 66,
    ULO_ERR_DEVICE_NOT_MOVED = 67,
    ULO_ERR_DEVICE_CORRUPTED = 71,
    ULO_ERR_WAVELENGTH_SHIFT = 72,
    ULO_ERR_BUTTON_PRESSED = 1000,
    ULO_ERR_BUTTON_NOT_PRESSED = 1001,
    ULO_ERR_POSITION_NOT_REACHED = 2002,
    ULO_ERR_ILLEGAL_POSITION = 2003,
    ULO_ERR_NOT_MOUNTED_ON_TABLE = 2004,
    ULO_ERR_TABLE_WHITE_TILE_DIRTY = 2005,
    ULO_ERR_SDK_VERSION_REQUIREMENT = 2006
};

/* Connection status; "connected" means (status & 3) != 0 */
enum {
    ULO_STATUS_DISCONNECTED = 0,
    ULO_STATUS_CONNECTED = 1,
    ULO_STATUS_OPEN = 3
};

/* Device events */
enum {
    ULO_EVENT_BUTTON_PRESSED = 1,
    ULO_EVENT_READY_TO_SCAN = 2,
    ULO_EVENT_LAMP_RESTORATION = 3,
    ULO_EVENT_ATTACHED = 17,
    ULO_EVENT_DISCONNECTED = 18,
    ULO_EVENT_TABLE_ATTACHED = 4113,
    ULO_EVENT_TABLE_DISCONNECTED = 4114
};

/* ULO_Private commands */
enum {
    ULO_PRIVATE_MEMORY_DESCRIPTOR = 1,
    ULO_PRIVATE_READ_MEMORY = 2,
    ULO_PRIVATE_RAW_MEASUREMENT = 3,
    ULO_PRIVATE_WRITE_MEMORY = 4
};

/*
 * Parameter blocks of ULO_Private. Each starts with its own size, which
 * tells the library the caller's layout: the sizes named in the comments are
 * those of a 32-bit build; pointers widen the blocks on 64-bit builds.
 */

/* Command 1, 48 bytes: describes the device memory. */
typedef struct ULO_MemoryDescriptor {
    uint32_t size;         /* 0: sizeof(ULO_MemoryDescriptor) */
    uint32_t memorySize;   /* 4: bytes of device memory */
    uint32_t formatVersion;/* 8: layout version of the memory image */
    uint32_t pageSize;     /* 12 */
    uint32_t reserved[8];  /* 16..47 */
} ULO_MemoryDescriptor;

/* Command 2, 16 bytes on 32-bit builds: reads device memory. Command 4
 * writes the whole device memory from the buffer (length must be the
 * descriptor's memorySize; outLength receives the bytes written, fewer when
 * the write was interrupted, which leaves the memory damaged). */
typedef struct ULO_MemoryRequest {
    uint32_t size;       /* 0: sizeof(ULO_MemoryRequest) */
    uint32_t length;     /* 4: bytes wanted */
    uint8_t* buffer;     /* 8: at least length bytes */
    uint32_t outLength;  /* 12 (16 on 64-bit): bytes delivered */
} ULO_MemoryRequest;

/* Command 3, 48 bytes on 32-bit builds: a raw measurement (sensor samples
 * or ruler positions). */
typedef struct ULO_RawMeasurement {
    uint32_t size;              /* 0: sizeof(ULO_RawMeasurement) */
    float integrationTime;      /* 4: seconds */
    uint32_t reserved;          /* 8 */
    uint8_t flags[4];           /* 12 */
    uint8_t flag;               /* 16 */
    uint8_t padding[3];
    int32_t* kind;              /* 20: 1 sensor samples, 10 ruler positions */
    uint32_t sampleCapacity;    /* 24 */
    int32_t* samples;           /* 28 */
    uint32_t* sampleCount;      /* 32: filled by the library */
    uint32_t positionCapacity;  /* 36 */
    float* positions;           /* 40: metres along the ruler */
    uint32_t* positionCount;    /* 44: filled by the library */
} ULO_RawMeasurement;

/* ULO_GetSpectrum writes at most this many values (380 nm to 730 nm in
 * 10 nm steps on today's instruments: 36). */
#define ULO_MAX_SPECTRUM_VALUES 64

/* ULOT_Private commands */
enum {
    ULOT_PRIVATE_STORE_WHITE_BASE = 1 /* stores a new white base in the table (the white transfer) */
};

/* Command 1 of ULOT_Private, 264 bytes: the table's new white base, the
 * reflectance spectrum of its white reference as ULO_GetSpectrum delivered
 * it for a Tavio calibrated on its own tile. The table keeps the values in
 * its own format; count must be 1 to ULO_MAX_SPECTRUM_VALUES. */
typedef struct ULOT_WhiteBaseBlock {
    uint32_t size;                           /* 0: sizeof(ULOT_WhiteBaseBlock) */
    uint32_t count;                          /* 4: spectral values that follow */
    float values[ULO_MAX_SPECTRUM_VALUES];   /* 8: reflectance factors, first wavelength first */
} ULOT_WhiteBaseBlock;

typedef void(ULO_CALL* ULO_DeviceEventHandler)(ULO_Handle handle, uint32_t event, void* context);

/* Tavio library */
ULO_API ULO_Result ULO_CALL ULO_GetDevices(const ULO_Handle** handles, uint32_t* count);
ULO_API ULO_Result ULO_CALL ULO_OpenDevice(ULO_Handle handle);
ULO_API ULO_Result ULO_CALL ULO_CloseDevice(ULO_Handle handle);
ULO_API uint32_t ULO_CALL ULO_GetConnectionStatus(ULO_Handle handle);
ULO_API ULO_Result ULO_CALL ULO_GetOption(ULO_Handle handle, const char* key, char* buffer, uint32_t* size);
ULO_API ULO_Result ULO_CALL ULO_SetOption(ULO_Handle handle, const char* key, const char* value);
ULO_API ULO_Result ULO_CALL ULO_GetGlobalOption(const char* key, char* buffer, uint32_t* size);
ULO_API const char* ULO_CALL ULO_GetGlobalOptionD(const char* key);
ULO_API ULO_Result ULO_CALL ULO_SetGlobalOption(const char* key, const char* value);
ULO_API ULO_Result ULO_CALL ULO_Calibrate(ULO_Handle handle);
ULO_API ULO_Result ULO_CALL ULO_TriggerMeasurement(ULO_Handle handle);
ULO_API ULO_Result ULO_CALL ULO_GetTriStimulus(ULO_Handle handle, float* values, uint32_t index);
ULO_API ULO_Result ULO_CALL ULO_GetSpectrum(ULO_Handle handle, float* values, uint32_t index);
ULO_API ULO_Result ULO_CALL ULO_RegisterDeviceEventHandler(ULO_DeviceEventHandler handler, void* context);
ULO_API ULO_Result ULO_CALL ULO_Private(ULO_Handle handle, uint32_t command, void* block);

/* Gantro library (scanning-table extension) */
ULO_API ULO_Result ULO_CALL ULO_SetPosition(ULO_Handle handle, float x, float y);
ULO_API ULO_Result ULO_CALL ULO_GetPosition(ULO_Handle handle, float* x, float* y);
ULO_API ULO_Result ULO_CALL ULO_Scan(ULO_Handle handle, float startX, float startY, float endX, float endY);
ULO_API ULO_Result ULO_CALL ULO_MoveToHomePosition(ULO_Handle handle);
ULO_API ULO_Result ULO_CALL ULO_RegisterTableExtensions(void);
ULO_API ULO_Result ULO_CALL ULOT_Private(ULO_Handle handle, uint32_t command, void* block);

#ifdef __cplusplus
}
#endif

#endif /* OMBRIX_ULO_SDK_H */
