#pragma once

// Runs a test under umockdev's preload library, which points libudev at a
// mock /sys and mock uevents: the test program starts itself again with the
// library preloaded when it is not there yet.

// glib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

inline void EnterMockEnvironment(char** argv)
{
    // umockdev_in_mock_environment() looks at /sys, which a container may
    // not have; the preload list says it just as well.
    const char* current = std::getenv("LD_PRELOAD");
    if (current && std::strstr(current, "libumockdev-preload"))
        return;
    std::string preload = "libumockdev-preload.so.0";
    if (const char* old = std::getenv("LD_PRELOAD"))
        preload += std::string(":") + old;
    setenv("LD_PRELOAD", preload.c_str(), 1);
    // Under AddressSanitizer the preload comes before its runtime, which is harmless here.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("cannot restart under umockdev");
    std::exit(1);
}

#define KALVEX_UMOCKDEV_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        EnterMockEnvironment(argv);                                                                \
        QCoreApplication app(argc, argv);                                                          \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
