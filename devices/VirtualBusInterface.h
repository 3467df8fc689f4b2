#ifndef KALVEX_VIRTUAL_BUS_INTERFACE_H
#define KALVEX_VIRTUAL_BUS_INTERFACE_H

/*
 * The contract between device discovery and a virtual USB bus, found at run
 * time. A bus library (the virtual instrument bench, libKalvexBench.so beside
 * the program) exports one C function, KalvexVirtualBus, that returns a table
 * of entry points. Discovery loads the library with dlopen and never links
 * it, so the program runs unchanged where no such library is installed.
 *
 * Every path handed over is a device interface path in the form discovery
 * uses for the real bus (see DevicePath.h). All entry points may be called
 * from any thread.
 */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KALVEX_VIRTUAL_BUS_ENTRY "KalvexVirtualBus"
#define KALVEX_VIRTUAL_BUS_VERSION 2
#define KALVEX_VIRTUAL_BUS_PATH_MAX 512

/* Event kinds, as the plug-and-play notifier reports them. */
#define KALVEX_VIRTUAL_BUS_REMOVAL 0
#define KALVEX_VIRTUAL_BUS_ARRIVAL 1

/* parent: the USB parent the device hung under when the event happened, as
 * enumerate names it. Discovery pairs a device with its siblings by it, and
 * the bus may have changed again by the time the event is read. */
typedef struct KalvexVirtualBusEvent
{
    int kind;
    char path[KALVEX_VIRTUAL_BUS_PATH_MAX];
    char parent[KALVEX_VIRTUAL_BUS_PATH_MAX];
} KalvexVirtualBusEvent;

/* Called once per present device: its path and an opaque name of the USB
 * parent (hub) it hangs under; devices with the same parent are siblings. */
typedef void (*KalvexVirtualBusVisitor)(void* context, const char* path, const char* parent);

typedef struct KalvexVirtualBusSubscription KalvexVirtualBusSubscription;

typedef struct KalvexVirtualBusInterface
{
    unsigned version; /* KALVEX_VIRTUAL_BUS_VERSION */

    /* Visits the devices present now, parents before their children. */
    void (*enumerate)(KalvexVirtualBusVisitor visitor, void* context);

    /* Starts recording arrivals and removals from now on. The descriptor of
     * a subscription is readable while events wait; nextEvent takes the
     * oldest one (1) or answers 0 when none waits. unsubscribe frees it. */
    KalvexVirtualBusSubscription* (*subscribe)(void);
    int (*descriptor)(KalvexVirtualBusSubscription* subscription);
    int (*nextEvent)(KalvexVirtualBusSubscription* subscription, KalvexVirtualBusEvent* event);
    void (*unsubscribe)(KalvexVirtualBusSubscription* subscription);

    /* Asks the bus to show its operator window, if it has one and the
     * process has a screen to show it on. GUI thread only. */
    void (*showPanel)(void);
} KalvexVirtualBusInterface;

typedef const KalvexVirtualBusInterface* (*KalvexVirtualBusEntry)(void);

#ifdef __cplusplus
}
#endif

#endif
