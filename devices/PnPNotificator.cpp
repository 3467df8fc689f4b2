#include "PnPNotificator.h"

#include "DevicesLog.h"
#include "DevicePath.h"
#include "UsbBuses.h"

#include <libudev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

PnPNotificator::~PnPNotificator()
{
    Stop();
}

bool PnPNotificator::Start(PnPNotifyHandler* xHandler)
{
    if (!xHandler)
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    if (started)
        return false;
    handler = xHandler;
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        qCWarning(lcDevices) << "No plug-and-play notification: eventfd failed:" << strerror(errno);
        return false;
    }

    // The monitor and the subscription exist before Start returns, so no
    // event between Start and the thread's first poll is lost.
    udevContext = udev_new();
    if (udevContext) {
        monitor = udev_monitor_new_from_netlink(udevContext, "udev");
        if (monitor
            && (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0
                || udev_monitor_enable_receiving(monitor) < 0)) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
    }
    if (!monitor)
        qCInfo(lcDevices) << "No udev monitor: the real USB bus stays silent";
    if (const KalvexVirtualBusInterface* bus = VirtualBus::Interface())
        virtualBus = bus->subscribe();

    try {
        thread = std::thread(&PnPNotificator::Run, this);
    } catch (const std::system_error& e) {
        qCWarning(lcDevices) << "No plug-and-play notification:" << e.what();
        Release();
        return false;
    }
    started = true;
    return true;
}

bool PnPNotificator::Register(const Guid& interfaceClass)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!started)
        return false;
    std::lock_guard<std::mutex> registrationsLock(registrationsMutex);
    registrations.push_back(interfaceClass);
    return true;
}

bool PnPNotificator::Stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (started) {
        if (thread.joinable() && thread.get_id() == std::this_thread::get_id()) {
            thread.detach(); // stopped from a callback: the loop ends on the wake-up
        } else if (thread.joinable()) {
            const std::uint64_t one = 1;
            if (write(wakeFd, &one, sizeof one) < 0)
                qCWarning(lcDevices) << "Cannot wake the notifier thread:" << strerror(errno);
            thread.join();
        }
        Release();
        started = false;
    }
    std::lock_guard<std::mutex> registrationsLock(registrationsMutex);
    registrations.clear();
    return true;
}

void PnPNotificator::Release()
{
    if (virtualBus)
        VirtualBus::Interface()->unsubscribe(virtualBus);
    virtualBus = nullptr;
    if (monitor)
        udev_monitor_unref(monitor);
    monitor = nullptr;
    if (udevContext)
        udev_unref(udevContext);
    udevContext = nullptr;
    if (wakeFd >= 0)
        close(wakeFd);
    wakeFd = -1;
}

void PnPNotificator::Run()
{
    const KalvexVirtualBusInterface* bus = VirtualBus::Interface();
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {wakeFd, POLLIN, 0};
    const nfds_t udevIndex = monitor ? count++ : 0;
    if (monitor)
        fds[udevIndex] = {udev_monitor_get_fd(monitor), POLLIN, 0};
    const nfds_t virtualIndex = virtualBus ? count++ : 0;
    if (virtualBus)
        fds[virtualIndex] = {bus->descriptor(virtualBus), POLLIN, 0};

    for (;;) {
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            qCWarning(lcDevices) << "Plug-and-play notification ends:" << strerror(errno);
            return;
        }
        if (fds[0].revents)
            return;
        if (monitor && (fds[udevIndex].revents & POLLIN))
            ReadUdev();
        if (virtualBus && (fds[virtualIndex].revents & POLLIN))
            ReadVirtualBus();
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

void PnPNotificator::ReadUdev()
{
    udev_device* device = udev_monitor_receive_device(monitor);
    if (!device)
        return;
    const char* action = udev_device_get_action(device);
    const int kind = !action ? -1
                     : std::strcmp(action, "add") == 0    ? 1
                     : std::strcmp(action, "remove") == 0 ? 0
                                                          : -1;
    if (kind >= 0) {
        const std::string path = UdevBus::DevicePathOf(device);
        if (!path.empty())
            Report(kind, path);
    }
    udev_device_unref(device);
}

void PnPNotificator::ReadVirtualBus()
{
    const KalvexVirtualBusInterface* bus = VirtualBus::Interface();
    KalvexVirtualBusEvent event;
    while (bus->nextEvent(virtualBus, &event) == 1) {
        event.path[KALVEX_VIRTUAL_BUS_PATH_MAX - 1] = '\0';
        if (event.kind == KALVEX_VIRTUAL_BUS_ARRIVAL || event.kind == KALVEX_VIRTUAL_BUS_REMOVAL)
            Report(event.kind, event.path);
    }
}

void PnPNotificator::Report(int eventKind, const std::string& path)
{
    Guid interfaceClass;
    if (!InterfaceClassOfPath(path, interfaceClass))
        return;
    {
        std::lock_guard<std::mutex> lock(registrationsMutex);
        if (std::find(registrations.begin(), registrations.end(), interfaceClass)
            == registrations.end())
            return;
    }
    handler->HandlePnPEvent(eventKind, path, interfaceClass);
}
