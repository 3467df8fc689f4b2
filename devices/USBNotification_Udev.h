#pragma once

#include "PnPNotificator.h"
#include "USBNotification.h"

#include <QReadWriteLock>

#include <memory>
#include <set>

// The plug-and-play notifier on Linux: watches the interface classes of the
// watched products on the real and the virtual USB bus and passes on each
// arrival and removal of a watched product.
class USBNotification_Udev : public Ombrix::Utilities::USB::USBNotification,
                             public PnPNotifyHandler
{
public:
    USBNotification_Udev();
    ~USBNotification_Udev() override;

    void Start(const std::vector<UsbIds>& ids, Callback callback) override;
    void Stop() override;
    std::vector<UsbIds> WatchedIds() const override;

    // On the notifier's thread.
    void HandlePnPEvent(int eventKind, const std::string& path, const Guid& interfaceClass,
                        const std::string& parent = std::string()) override;

private:
    mutable QReadWriteLock lock; //!< Guards every member below.
    Callback callback;
    std::vector<UsbIds> watchedIds;
    std::vector<Guid> interfaceClasses; // distinct, first-seen order
    std::set<UsbIds> idsWithoutClass;
    std::shared_ptr<PnPNotificator> notificator;
};
