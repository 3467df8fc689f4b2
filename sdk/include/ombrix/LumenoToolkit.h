/*
 * The C interface of the Ombrix colorimeter toolkit (Vornic), which drives
 * the Lumeno. Kalvex never links it: it loads it at run time (see
 * LumenoToolkit.h of the sdk folder), so the maker's own build and the
 * bench's stand-in are interchangeable.
 *
 * The toolkit works on one instrument at a time: vrnSetVendorProduct chooses
 * the USB product, vrnOpenUSBChromaPW opens the first such instrument, and
 * every later call goes to it until vrnCloseCalibrator. Every status is an
 * int, 0 on success.
 */
#ifndef OMBRIX_LUMENO_TOOLKIT_H
#define OMBRIX_LUMENO_TOOLKIT_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define VRN_API __declspec(dllexport)
#define VRN_CALL __stdcall
#else
#define VRN_API __attribute__((visibility("default")))
#define VRN_CALL
#endif

/* Statuses */
enum {
    VRN_OK = 0,
    VRN_ERR_NO_DEVICE = -1,          /* no instrument of the chosen product on the bus */
    VRN_ERR_ACCESS_DENIED = -2,      /* the access code does not fit the instrument */
    VRN_ERR_NOT_OPEN = -3,           /* no instrument is open */
    VRN_ERR_LIGHT_ON_SENSOR = -4,    /* dark-current calibration saw light */
    VRN_ERR_NOT_CALIBRATED = -5,     /* a measurement before the calibration it needs */
    VRN_ERR_INVALID_ARGUMENT = -6,
    VRN_ERR_DISCONNECTED = -10,      /* the instrument left during the call */
    VRN_ERR_REFRESH_RATE = -200,     /* the CRT's refresh rate could not be measured */
    VRN_ERR_NO_TOOLKIT = -1000       /* never from the toolkit: Kalvex's binding when it is missing */
};

/* Sizes of the character buffers the calls fill. */
enum {
    VRN_VERSION_SIZE = 8,       /* vrnOpenUSBChromaPW's version text, not always terminated */
    VRN_ACCESS_CODE_SIZE = 4,   /* four ASCII letters, not terminated */
    VRN_TOOLKIT_REV_SIZE = 128,
    VRN_DEVICE_PATH_SIZE = 4096
};

/* Numbers of vrnSupportsFunction */
enum {
    VRN_FUNCTION_DARK_CURRENT = 1,
    VRN_FUNCTION_REFRESH_RATE = 3,
    VRN_FUNCTION_VERSION_2 = 4
};

VRN_API int VRN_CALL vrnSetVendorProduct(int vendorId, int productId);
/* version: VRN_VERSION_SIZE bytes; accessCode: VRN_ACCESS_CODE_SIZE bytes. */
VRN_API int VRN_CALL vrnOpenUSBChromaPW(char* version, const char* accessCode);
VRN_API int VRN_CALL vrnCloseCalibrator(void);
/* Fills at most size bytes; terminated when the path fits. VRN_ERR_NOT_OPEN
 * while no instrument is open, also once the open one has left the bus (a
 * session does not survive the cable, even if the instrument is back). */
VRN_API int VRN_CALL vrnGetDevicePath(char* buffer, int size);
VRN_API int VRN_CALL vrnGetCalibratorSerialNumber(void);
/* buffer: VRN_TOOLKIT_REV_SIZE bytes. */
VRN_API int VRN_CALL vrnGetToolkitRev(char* buffer);
/* Non-zero when the open instrument supports the function. */
VRN_API int VRN_CALL vrnSupportsFunction(int function);
/* 1: LCD, 0: CRT. */
VRN_API int VRN_CALL vrnSelectCalibration(int lcd);
VRN_API int VRN_CALL vrnSetDarkCurrentEx(void);
/* Measures the CRT's refresh rate (Hz into *frequency) and sets the
 * integration time; VRN_ERR_REFRESH_RATE when it cannot be measured. */
VRN_API int VRN_CALL vrnMeasMonFreqAndSetIntTime(int percent, double* frequency);
/* One measurement: Yxy receives Y (cd/m2), x and y. */
VRN_API int VRN_CALL vrnAutoMeasureYxy(int count, double* Yxy);

#ifdef __cplusplus
}
#endif

#endif /* OMBRIX_LUMENO_TOOLKIT_H */
