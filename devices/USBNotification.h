#pragma once

#include "DeviceTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Ombrix {
namespace Utilities {
namespace Logging {

// Logging base of the maker's shared code; this program keeps no state in it.
class Loggable
{
public:
    explicit Loggable(const char* category) { (void)category; }
    virtual ~Loggable() = default;
    virtual void Log(int level, const std::string& text) { (void)level, (void)text; }
};

} // namespace Logging

namespace USB {

// Reports arrivals and removals of watched USB products from a thread of its
// own, as (vendor id, product id, event kind, device interface path, parent):
// parent names the USB parent (hub) the device hung under when the event
// happened (empty for a root device or where the bus does not tell), so that
// devices side by side on one hub can be paired as they were, not as the bus
// is by the time the event is handled.
class USBNotification : public Logging::Loggable
{
public:
    enum EventKind { Removal = 0, Arrival = 1 };
    using Callback = std::function<void(int vendorId, int productId, int eventKind,
                                        const std::string& path, const std::string& parent)>;

    using Logging::Loggable::Loggable;

    // Starts watching these products; does nothing while already started,
    // or when either argument is empty.
    virtual void Start(const std::vector<UsbIds>& ids, Callback callback) = 0;
    // Stops watching: no callback starts after it returns. It waits a
    // bounded time for a callback under way (one that is stuck is left
    // behind) and returns at once when called from inside a callback.
    virtual void Stop() = 0;
    virtual std::vector<UsbIds> WatchedIds() const = 0;
};

} // namespace USB
} // namespace Utilities
} // namespace Ombrix
