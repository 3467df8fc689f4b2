/* A toolkit for the wrapper's tests: answers what the test sets and writes
 * down the calls it gets, so the order of the calls can be checked. Built
 * twice: FakeVornicPartial lacks two entry points. */

#include "ombrix/LumenoToolkit.h"

#include <stdio.h>
#include <string.h>

#define FAKE_API __attribute__((visibility("default")))

/* Statuses the entry points return; fakeReset sets them all to 0, success. */
static int openStandard, openLight, selectStatus, darkStatus, refreshStatus, measureStatus;
static int supported; /* bit n: function n */
static double measured[3];
/* Space-separated log of calls, e.g. "select:CRT dark", read through fakeCalls(). */
static char calls[4096];
static char version[VRN_VERSION_SIZE];
static char revision[VRN_TOOLKIT_REV_SIZE];
static char path[64];
static int pathFull; /* fill the whole path buffer, no NUL */

static void Note(const char* text)
{
    /* The 2 leaves room for the separator and the terminating NUL; a text that would not fit is
       dropped, leaving the log as it was. */
    if (strlen(calls) + strlen(text) + 2 < sizeof calls) {
        if (calls[0])
            strcat(calls, " ");
        strcat(calls, text);
    }
}

FAKE_API void fakeReset(void)
{
    openStandard = openLight = selectStatus = darkStatus = refreshStatus = measureStatus = 0;
    supported = 0;
    measured[0] = measured[1] = measured[2] = 0;
    calls[0] = 0;
    /* Each copy size includes the terminating NUL. */
    memcpy(version, "1.2.3", 6);
    memcpy(revision, "Vornic 4.0", 11);
    strcpy(path, "bench-1:usb:vid_0971&pid_2003");
    pathFull = 0;
}
FAKE_API void fakeSetOpen(int standard, int light) { openStandard = standard; openLight = light; }
FAKE_API void fakeSetCalibration(int select, int dark, int refresh)
{
    selectStatus = select;
    darkStatus = dark;
    refreshStatus = refresh;
}
FAKE_API void fakeSetSupported(int mask) { supported = mask; }
FAKE_API void fakeSetMeasurement(int status, double Y, double x, double y)
{
    measureStatus = status;
    measured[0] = Y;
    measured[1] = x;
    measured[2] = y;
}
/* Texts that fill their buffers completely, without a terminating NUL. */
FAKE_API void fakeFillBuffers(void)
{
    memcpy(version, "ABCDEFGH", VRN_VERSION_SIZE);
    memset(revision, 'R', VRN_TOOLKIT_REV_SIZE);
    pathFull = 1;
}
FAKE_API const char* fakeCalls(void) { return calls; }

FAKE_API int KalvexStandIn(void) { return 1; }

VRN_API int VRN_CALL vrnSetVendorProduct(int vendorId, int productId)
{
    char text[64];
    snprintf(text, sizeof text, "product:%04x:%04x", vendorId, productId);
    Note(text);
    return 0;
}

VRN_API int VRN_CALL vrnOpenUSBChromaPW(char* buffer, const char* accessCode)
{
    char text[16] = "open:";
    /* Only the first four characters of the code reach the note, since text[9] ends the string
       there. */
    memcpy(text + 5, accessCode, VRN_ACCESS_CODE_SIZE);
    text[9] = 0;
    Note(text);
    /* One code selects openStandard and any other openLight, so a test can refuse the first code
       tried and accept the second. */
    const int status = memcmp(accessCode, "KoPd", 4) == 0 ? openStandard : openLight;
    /* The version is written only on success, so a failed open leaves the caller's buffer as it
       was. */
    if (status == 0)
        memcpy(buffer, version, VRN_VERSION_SIZE);
    return status;
}

VRN_API int VRN_CALL vrnCloseCalibrator(void)
{
    Note("close");
    return 0;
}

VRN_API int VRN_CALL vrnGetDevicePath(char* buffer, int size)
{
    /* Fills every one of the size bytes the caller allows, with no NUL. */
    if (pathFull)
        memset(buffer, 'P', (size_t)size);
    else
        snprintf(buffer, (size_t)size, "%s", path);
    return 0;
}

VRN_API int VRN_CALL vrnGetCalibratorSerialNumber(void) { return 4711; }

/* Bit n of the mask answers for function n, e.g. a mask of 18 supports functions 1 and 4. */
VRN_API int VRN_CALL vrnSupportsFunction(int function) { return (supported >> function) & 1; }

VRN_API int VRN_CALL vrnSelectCalibration(int lcd)
{
    Note(lcd ? "select:LCD" : "select:CRT");
    return selectStatus;
}

VRN_API int VRN_CALL vrnSetDarkCurrentEx(void)
{
    Note("dark");
    return darkStatus;
}

VRN_API int VRN_CALL vrnMeasMonFreqAndSetIntTime(int percent, double* frequency)
{
    char text[32];
    snprintf(text, sizeof text, "refresh:%d", percent);
    Note(text);
    /* The frequency is written only when the caller passes somewhere to put it. */
    if (frequency)
        *frequency = 85.0;
    return refreshStatus;
}

#ifndef FAKE_VORNIC_PARTIAL
/* FakeVornicPartial is built without these two, so the wrapper meets a toolkit lacking entry
   points. */
VRN_API int VRN_CALL vrnGetToolkitRev(char* buffer)
{
    memcpy(buffer, revision, VRN_TOOLKIT_REV_SIZE);
    return 0;
}

VRN_API int VRN_CALL vrnAutoMeasureYxy(int count, double* Yxy)
{
    (void)count;
    Note("measure");
    /* Y, x and y are handed out in that order, and only on success. */
    if (measureStatus == 0)
        memcpy(Yxy, measured, sizeof measured);
    return measureStatus;
}
#endif
