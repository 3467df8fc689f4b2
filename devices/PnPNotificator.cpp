/*
 * Runs one thread that polls a wake eventfd, a udev monitor for USB devices and the virtual bus
 * subscription. It passes each arrival or removal whose path names a registered interface class to
 * the handler, together with the device's parent. Start opens the sources and launches the thread;
 * Register adds classes afterwards. Stop clears the handler and the registrations, wakes the
 * thread and waits up to the stop timeout. A thread that does not end in time is detached. The
 * thread's state lives in Shared, which the notifier and the thread hold jointly.
 */
#include "PnPNotificator.h"

#include "DevicesLog.h"
#include "DevicePath.h"
#include "UsbBuses.h"

#include <libudev.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Everything the notifier's thread touches. The thread holds a reference of
// its own, so an abandoned or self-stopped thread never reaches freed
// memory; the last holder closes the sources.
struct PnPNotificator::Shared
{
    // Run by whichever holder lets go last; each source is released only if Start opened it.
    ~Shared()
    {
        if (virtualBus)
            VirtualBus::Interface()->unsubscribe(virtualBus);
        if (monitor)
            udev_monitor_unref(monitor);
        if (udevContext)
            udev_unref(udevContext);
        if (wakeFd >= 0)
            close(wakeFd);
    }

    std::mutex mutex; //!< Guards handler, registrations, stopping and finished.
    std::condition_variable ended;
    PnPNotifyHandler* handler = nullptr;
    std::vector<Guid> registrations;
    bool stopping = false;
    bool finished = false;

    // Set up by Start before the thread runs; constant afterwards.
    int wakeFd = -1;
    udev* udevContext = nullptr;
    udev_monitor* monitor = nullptr;
    KalvexVirtualBusSubscription* virtualBus = nullptr;
};

namespace {

// Process-wide, so every notifier shares one limit; 10 s unless SetStopTimeout changes it.
std::atomic<long long> stopTimeoutMs{10000};

using Shared = PnPNotificator::Shared;

bool Stopping(Shared& shared)
{
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.stopping;
}

void Report(Shared& shared, int eventKind, const std::string& path, const std::string& parent)
{
    Guid interfaceClass;
    // A path without a parsable class is dropped before the lock is taken.
    if (!InterfaceClassOfPath(path, interfaceClass))
        return;
    PnPNotifyHandler* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        // Events arriving after Stop, or for classes never registered, are dropped.
        if (shared.stopping
            || std::find(shared.registrations.begin(), shared.registrations.end(), interfaceClass)
                   == shared.registrations.end())
            return;
        handler = shared.handler;
    }
    // Called without the lock: a handler that stalls must not hold up
    // Stop(), which then gives up on this thread after its time limit.
    if (handler)
        handler->HandlePnPEvent(eventKind, path, interfaceClass, parent);
}

void ReadUdev(Shared& shared)
{
    udev_device* device = udev_monitor_receive_device(shared.monitor);
    if (!device)
        return;
    const char* action = udev_device_get_action(device);
    // Only "add" (1) and "remove" (0) are reported; any other udev action maps to -1 and is
    // ignored.
    const int kind = !action ? -1
                     : std::strcmp(action, "add") == 0    ? 1
                     : std::strcmp(action, "remove") == 0 ? 0
                                                          : -1;
    if (kind >= 0) {
        const std::string path = UdevBus::DevicePathOf(device);
        if (!path.empty())
            Report(shared, kind, path, UdevBus::ParentOf(device));
    }
    // Every received device is released, whether reported or not.
    udev_device_unref(device);
}

void ReadVirtualBus(Shared& shared)
{
    const KalvexVirtualBusInterface* bus = VirtualBus::Interface();
    KalvexVirtualBusEvent event;
    // Drains all pending events until nextEvent stops returning 1, checking for Stop between
    // events.
    while (!Stopping(shared) && bus->nextEvent(shared.virtualBus, &event) == 1) {
        // Forces termination of both buffers, so a full buffer still reads as a string.
        event.path[KALVEX_VIRTUAL_BUS_PATH_MAX - 1] = '\0';
        event.parent[KALVEX_VIRTUAL_BUS_PATH_MAX - 1] = '\0';
        if (event.kind == KALVEX_VIRTUAL_BUS_ARRIVAL || event.kind == KALVEX_VIRTUAL_BUS_REMOVAL)
            Report(shared, event.kind, event.path, event.parent);
    }
}

void Loop(Shared& shared)
{
    const KalvexVirtualBusInterface* bus = VirtualBus::Interface();
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {shared.wakeFd, POLLIN, 0};
    // Slot 0 is always the wake descriptor; udev and the virtual bus take the next slots only when
    // present. Their index 0 is never read otherwise, because each use is guarded.
    const nfds_t udevIndex = shared.monitor ? count++ : 0;
    if (shared.monitor)
        fds[udevIndex] = {udev_monitor_get_fd(shared.monitor), POLLIN, 0};
    const nfds_t virtualIndex = shared.virtualBus ? count++ : 0;
    if (shared.virtualBus)
        fds[virtualIndex] = {bus->descriptor(shared.virtualBus), POLLIN, 0};

    while (!Stopping(shared)) {
        // No timeout: the thread sleeps until a source has an event or Stop writes to the wake
        // descriptor.
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            qCWarning(lcDevices) << "Plug-and-play notification ends:" << strerror(errno);
            return;
        }
        // Any event on the wake descriptor ends the loop, including an error. Stop sets stopping
        // before it writes.
        if (fds[0].revents)
            return;
        if (shared.monitor && (fds[udevIndex].revents & POLLIN))
            ReadUdev(shared);
        if (shared.virtualBus && (fds[virtualIndex].revents & POLLIN))
            ReadVirtualBus(shared);
        // A source that failed is dropped (poll skips negative descriptors)
        // rather than waking the loop again and again.
        for (nfds_t i = 1; i < count; ++i) {
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                qCWarning(lcDevices) << "A plug-and-play source failed; it stays silent from now on";
                fds[i].fd = -1;
            }
        }
    }
}

// Takes the shared_ptr by value, so the thread holds its own reference to Shared.
void Run(std::shared_ptr<Shared> shared)
{
    Loop(*shared);
    std::lock_guard<std::mutex> lock(shared->mutex);
    // Set under the lock, so the predicate in Stop's wait_for cannot miss it.
    shared->finished = true;
    shared->ended.notify_all();
}

} // namespace

PnPNotificator::PnPNotificator() = default;

PnPNotificator::~PnPNotificator()
{
    // Stop returns at once when the notifier was never started.
    Stop();
}

void PnPNotificator::SetStopTimeout(std::chrono::milliseconds timeout)
{
    stopTimeoutMs = timeout.count();
}

std::chrono::milliseconds PnPNotificator::StopTimeout()
{
    return std::chrono::milliseconds(stopTimeoutMs.load());
}

bool PnPNotificator::Start(PnPNotifyHandler* xHandler)
{
    // A null handler, or a second Start while running, is refused.
    if (!xHandler)
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    if (started)
        return false;
    auto fresh = std::make_shared<Shared>();
    fresh->handler = xHandler;
    fresh->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fresh->wakeFd < 0) {
        qCWarning(lcDevices) << "No plug-and-play notification: eventfd failed:" << strerror(errno);
        // fresh is dropped on return, and its destructor releases what was opened so far.
        return false;
    }

    // The monitor and the subscription exist before Start returns, so no
    // event between Start and the thread's first poll is lost.
    fresh->udevContext = udev_new();
    if (fresh->udevContext) {
        fresh->monitor = udev_monitor_new_from_netlink(fresh->udevContext, "udev");
        // If filtering or receiving fails, the monitor is discarded and only the virtual bus is
        // watched.
        if (fresh->monitor
            && (udev_monitor_filter_add_match_subsystem_devtype(fresh->monitor, "usb", "usb_device") < 0
                || udev_monitor_enable_receiving(fresh->monitor) < 0)) {
            udev_monitor_unref(fresh->monitor);
            fresh->monitor = nullptr;
        }
    }
    if (!fresh->monitor)
        qCInfo(lcDevices) << "No udev monitor: the real USB bus stays silent";
    if (const KalvexVirtualBusInterface* bus = VirtualBus::Interface())
        fresh->virtualBus = bus->subscribe();

    try {
        // The thread gets its own copy of fresh; on failure the copy is gone and fresh is released
        // on return.
        thread = std::thread(&Run, fresh);
    } catch (const std::system_error& e) {
        qCWarning(lcDevices) << "No plug-and-play notification:" << e.what();
        return false;
    }
    // started is set only once the thread runs, so Register and Stop never see a half-built
    // notifier.
    shared = std::move(fresh);
    started = true;
    return true;
}

bool PnPNotificator::Register(const Guid& interfaceClass)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Registrations are cleared by Stop, so classes must be registered again after each Start.
    if (!started)
        return false;
    std::lock_guard<std::mutex> sharedLock(shared->mutex);
    shared->registrations.push_back(interfaceClass);
    return true;
}

bool PnPNotificator::Stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!started)
        return true;
    started = false;
    {
        std::lock_guard<std::mutex> sharedLock(shared->mutex);
        shared->stopping = true;
        // Cleared under the shared lock, so no call that starts later sees the handler. A call
        // already past the lock in Report may still be running.
        shared->handler = nullptr;
        shared->registrations.clear();
    }
    const std::uint64_t one = 1;
    if (write(shared->wakeFd, &one, sizeof one) < 0)
        qCWarning(lcDevices) << "Cannot wake the notifier thread:" << strerror(errno);

    bool ended = true;
    // Joining its own thread would deadlock, so a Stop from inside a handler detaches instead.
    if (thread.get_id() == std::this_thread::get_id()) {
        // Stopped from a callback: the loop ends when the callback returns.
        thread.detach();
    } else {
        std::unique_lock<std::mutex> sharedLock(shared->mutex);
        ended = shared->ended.wait_for(sharedLock, StopTimeout(), [this] { return shared->finished; });
        sharedLock.unlock();
        if (ended) {
            thread.join();
        } else {
            qCWarning(lcDevices) << "The plug-and-play thread did not end within" << StopTimeout().count()
                                 << "ms (a callback is stuck); it is left to end on its own";
            // The detached thread keeps its reference to Shared, so its sources stay open until it
            // ends.
            thread.detach();
        }
    }
    // Drops the notifier's reference; the last holder closes the sources.
    shared.reset();
    return ended;
}
