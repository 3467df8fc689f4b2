#pragma once

#include "Guid.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct udev;
struct udev_monitor;
struct KalvexVirtualBusSubscription;

class PnPNotifyHandler
{
public:
    virtual ~PnPNotifyHandler() = default;
    // A device interface of a registered class arrived (1) or went away (0).
    virtual void HandlePnPEvent(int eventKind, const std::string& path, const Guid& interfaceClass) = 0;
};

// Listens to both buses on a thread of its own: the udev monitor, the
// virtual bus's event queue and a wake-up descriptor that ends the thread.
// The thread sleeps in poll() between events. Only interfaces of registered
// classes reach the handler.
class PnPNotificator
{
public:
    PnPNotificator() = default;
    ~PnPNotificator();
    PnPNotificator(const PnPNotificator&) = delete;
    PnPNotificator& operator=(const PnPNotificator&) = delete;

    // Events are recorded from the moment Start returns. False when already
    // started, without a handler, or when the thread cannot run; a bus that
    // cannot be opened just stays silent.
    bool Start(PnPNotifyHandler* handler);
    bool Register(const Guid& interfaceClass);
    // Ends the thread and drops the registrations; also run on destruction.
    bool Stop();

private:
    void Run();
    void Release(); // with mutex held: closes what Start opened
    void ReadUdev();
    void ReadVirtualBus();
    void Report(int eventKind, const std::string& path);

    std::mutex mutex; //!< Serialises Start, Register and Stop; guards started.
    bool started = false;
    std::thread thread;
    PnPNotifyHandler* handler = nullptr;
    int wakeFd = -1;
    udev* udevContext = nullptr;
    udev_monitor* monitor = nullptr;
    KalvexVirtualBusSubscription* virtualBus = nullptr;

    mutable std::mutex registrationsMutex; //!< Guards registrations (read on the thread).
    std::vector<Guid> registrations;
};
