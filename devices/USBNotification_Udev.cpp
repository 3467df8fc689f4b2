#include "USBNotification_Udev.h"

#include <algorithm>

USBNotification_Udev::USBNotification_Udev()
    : USBNotification("Ombrix.Utilities.USBNotification")
{
}

USBNotification_Udev::~USBNotification_Udev()
{
    Stop();
}

void USBNotification_Udev::Start(const std::vector<UsbIds>& ids, Callback xCallback)
{
    QWriteLocker locker(&lock);
    if (notificator || ids.empty() || !xCallback)
        return;
    watchedIds = ids;
    interfaceClasses.clear();
    idsWithoutClass.clear();
    for (const UsbIds& pair : ids) {
        if (pair.vendorId == 0 || pair.productId == 0)
            continue;
        const std::vector<Guid> guids = InterfaceGuidsFor(pair.vendorId, pair.productId);
        if (guids.empty())
            idsWithoutClass.insert(pair);
        for (const Guid& guid : guids) {
            if (std::find(interfaceClasses.begin(), interfaceClasses.end(), guid)
                == interfaceClasses.end())
                interfaceClasses.push_back(guid);
        }
    }
    callback = std::move(xCallback);
    notificator = std::make_shared<PnPNotificator>();
    // Failures leave the notifier silent; nothing is reported.
    notificator->Start(this);
    for (const Guid& guid : interfaceClasses)
        notificator->Register(guid);
    if (!idsWithoutClass.empty())
        notificator->Register(GUID_DEVINTERFACE_USB_DEVICE);
}

void USBNotification_Udev::Stop()
{
    std::shared_ptr<PnPNotificator> stopping;
    {
        QWriteLocker locker(&lock);
        stopping.swap(notificator);
    }
    // Released outside the lock: the notifier's thread may be waiting for
    // the read lock to deliver one last event, and must be let through.
    stopping.reset();
}

std::vector<UsbIds> USBNotification_Udev::WatchedIds() const
{
    QReadLocker locker(&lock);
    return watchedIds;
}

void USBNotification_Udev::HandlePnPEvent(int eventKind, const std::string& rawPath,
                                          const Guid& interfaceClass, const std::string& parent)
{
    if (eventKind != Arrival && eventKind != Removal)
        return;
    std::string path = rawPath;
    for (char& c : path)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    int vendorId = 0;
    int productId = 0;
    if (!ParseVidPid(path, vendorId, productId) || vendorId == 0 || productId == 0)
        return;

    Callback deliver;
    {
        QReadLocker locker(&lock);
        // A registered class decides alone (another vendor's device on it
        // still comes through); the generic class only for the watched
        // products.
        const bool accepted
            = std::find(interfaceClasses.begin(), interfaceClasses.end(), interfaceClass) != interfaceClasses.end()
              || idsWithoutClass.count(UsbIds{vendorId, productId}) > 0;
        if (accepted)
            deliver = callback;
    }
    // Called on a copy and without the lock, as the last thing here: the
    // callback may stop and even release this notifier, and one that stalls
    // must not keep Stop() from taking the lock.
    if (deliver)
        deliver(vendorId, productId, eventKind, path, parent);
}
