/* The update library Autovane, as the program calls it. The library is
   loaded at run time (libAutovane.so beside the program); the program only
   calls the two entry points below and reads no result. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A picture for the library's own messages: width x height pixels, 32-bit
   ARGB (premultiplied), rows without padding. */
typedef struct AutovaneIcon
{
    int32_t width;
    int32_t height;
    const uint32_t* pixels;
} AutovaneIcon;

/* The parameter record. size comes first and tells the library which layout
   it got; the rest follows in this order with the platform's alignment, so
   the record is 40 bytes with 32-bit pointers and 72 bytes with 64-bit ones.
   Reserved fields are zero. */
typedef struct AutovaneParameters
{
    uint32_t size;
    const char* address;        /* update service: local path, file: or http(s): URL */
    uintptr_t reserved1;
    uintptr_t reserved2;
    uintptr_t reserved3;
    uintptr_t window;           /* native handle of the asking window, 0 for none */
    const AutovaneIcon* icon;   /* may be null */
    uint32_t languageId;        /* the user's language (QLocale::Language of the system locale) */
    uint32_t reserved4;
    uint32_t reserved5;
} AutovaneParameters;

/* Both return 0 on success. */
typedef int (*AutovaneInitializeFunction)(const AutovaneParameters* parameters);
/* Returns at once; the check runs in the background. With notify the person
   hears the outcome in every case, without it only of a newer version. */
typedef int (*AutovaneCheckForUpdatesFunction)(int notify, const AutovaneParameters* parameters);

#define AUTOVANE_OK 0
#define AUTOVANE_BAD_PARAMETERS 1

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(void*) != 4 || sizeof(AutovaneParameters) == 40, "the 32-bit record is 40 bytes");
static_assert(sizeof(void*) != 4 || offsetof(AutovaneParameters, window) == 20, "window at 20");
static_assert(sizeof(void*) != 4 || offsetof(AutovaneParameters, languageId) == 28, "language at 28");
static_assert(sizeof(void*) != 8 || sizeof(AutovaneParameters) == 72, "the 64-bit record is 72 bytes");
#endif
