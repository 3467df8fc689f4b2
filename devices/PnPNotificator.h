#pragma once

#include "Guid.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PnPNotifyHandler
{
public:
    virtual ~PnPNotifyHandler() = default;
    // A device interface of a registered class arrived (1) or went away (0).
    // parent names the USB parent (hub) the device hung under when the event
    // happened; empty for a root device or where the bus no longer tells.
    virtual void HandlePnPEvent(int eventKind, const std::string& path, const Guid& interfaceClass,
                                const std::string& parent = std::string()) = 0;
};

// Listens to both buses on a thread of its own: the udev monitor, the
// virtual bus's event queue and a wake-up descriptor that ends the thread.
// The thread sleeps in poll() between events. Only interfaces of registered
// classes reach the handler.
//
// What the thread uses lives in a block it shares with this object, so
// that the thread may outlive it: Stop() waits a bounded time for the
// thread and abandons one that does not end (a handler stuck in a
// callback), and a Stop() from inside a callback cannot wait at all. Once
// Stop() has returned, the handler is never called again; a call under way
// may still finish.
class PnPNotificator
{
public:
    PnPNotificator();
    ~PnPNotificator();
    PnPNotificator(const PnPNotificator&) = delete;
    PnPNotificator& operator=(const PnPNotificator&) = delete;

    // Events are recorded from the moment Start returns. False when already
    // started, without a handler, or when the thread cannot run; a bus that
    // cannot be opened just stays silent.
    bool Start(PnPNotifyHandler* handler);
    bool Register(const Guid& interfaceClass);
    // Ends the thread and drops the registrations; also run on destruction.
    // False when the thread did not end in time and was left to end alone.
    bool Stop();

    // How long Stop() waits for the thread (10 s); tests shorten it.
    static void SetStopTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds StopTimeout();

    struct Shared;

private:
    std::mutex mutex; //!< Serialises Start, Register and Stop; guards started.
    bool started = false;
    std::thread thread;
    std::shared_ptr<Shared> shared;
};
