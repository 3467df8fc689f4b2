#include "DeviceManager.h"

#include "DevicesLog.h"
#include "USBNotification_Udev.h"

#include "UsbBuses.h"

#include <QThreadPool>

#include <algorithm>

#include <exception>

ConnectedDeviceTask::ConnectedDeviceTask(DeviceManager* xManager, Callback xCallback,
                                         std::vector<UsbIds> xIds)
    : manager(xManager), callback(xCallback), ids(std::move(xIds))
{
}

ConnectedDeviceTask::~ConnectedDeviceTask() = default;

void ConnectedDeviceTask::run()
{
    manager->TaskStarted(this);
    try {
        for (const UsbIds& pair : ids) {
            for (const std::string& path : FindDevicePaths(pair.vendorId, pair.productId))
                callback(pair.vendorId, pair.productId, path, manager);
        }
    } catch (const std::exception& e) {
        qCWarning(lcDevices) << "Device enumeration ended early:" << e.what();
    } catch (...) {
        qCWarning(lcDevices) << "Device enumeration ended early";
    }
    manager->ListingFinished();
    manager->TaskFinished();
}

DeviceManager::DeviceManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<DeviceEntry>("DeviceEntry");
}

DeviceManager::~DeviceManager()
{
    // No callback may reach a manager that is gone: stop the notifier's
    // thread, take back enumerations not yet started, wait for a running one.
    StopListening();
    QMutexLocker lock(&tasksMutex);
    for (ConnectedDeviceTask* task : queuedTasks) {
        if (QThreadPool::globalInstance()->tryTake(task)) {
            delete task;
            --pendingTasks;
        }
    }
    queuedTasks.clear();
    while (pendingTasks > 0)
        tasksDone.wait(&tasksMutex);
}

QList<DeviceEntry> DeviceManager::Devices() const
{
    QMutexLocker lock(&listMutex);
    return list;
}

void DeviceManager::StopListening()
{
    std::shared_ptr<Ombrix::Utilities::USB::USBNotification> released;
    released.swap(notifier);
    // The last holder's release joins the notifier's thread.
    released.reset();
}

void DeviceManager::StartListening()
{
    {
        QMutexLocker lock(&listMutex);
        list.clear();
        departedWhileListing.clear();
        ++listingsUnderWay;
    }
    if (!notifier)
        notifier = std::make_shared<USBNotification_Udev>();

    std::vector<UsbIds> ids;
    for (int type : RegisteredDeviceTypes())
        ids.push_back(IdsOfDeviceType(type));
    notifier->Start(ids, [this](int vendorId, int productId, int eventKind,
                                const std::string& path) {
        Notification(vendorId, productId, eventKind, path);
    });

    // Notification runs before the enumeration starts: a device plugged in
    // meanwhile may be reported twice, and the second report is dropped.
    auto* task = new ConnectedDeviceTask(this, &DeviceManager::EnumerationCallback,
                                         notifier->WatchedIds());
    TaskQueued(task);
    QThreadPool::globalInstance()->start(task, 0);

    if (const KalvexVirtualBusInterface* bus = VirtualBus::Interface()) {
        if (bus->showPanel)
            bus->showPanel();
    }
}

void DeviceManager::EnumerationCallback(int vendorId, int productId, const std::string& path,
                                        DeviceManager* manager)
{
    manager->AddDevice(DeviceTypeFromIds(vendorId, productId), QString::fromStdString(path), true);
}

void DeviceManager::ListingFinished()
{
    QMutexLocker lock(&listMutex);
    if (--listingsUnderWay == 0)
        departedWhileListing.clear();
}

void DeviceManager::Notification(int vendorId, int productId, int eventKind,
                                 const std::string& path)
{
    if (path.empty())
        return;
    const int type = DeviceTypeFromIds(vendorId, productId);
    const QString usbPath = QString::fromStdString(path);
    if (eventKind == Ombrix::Utilities::USB::USBNotification::Arrival)
        Arrival(type, usbPath);
    else if (eventKind == Ombrix::Utilities::USB::USBNotification::Removal)
        Departure(type, usbPath);
}

void DeviceManager::Arrival(int xDeviceType, QString xUsbPath)
{
    AddDevice(xDeviceType, xUsbPath, false);
}

void DeviceManager::AddDevice(int xDeviceType, const QString& xUsbPath, bool fromListing)
{
    const QString name = DeviceTypeName(unsigned(xDeviceType));
    // The sibling lookup reads the buses; it is done before the list is
    // locked so that readers on the GUI thread never wait for it.
    QString sibling;
    if (xDeviceType == DeviceTypes::Tavio || xDeviceType == DeviceTypes::Gantro) {
        const UsbIds partner = IdsOfDeviceType(
            xDeviceType == DeviceTypes::Tavio ? DeviceTypes::Gantro : DeviceTypes::Tavio);
        sibling = QString::fromStdString(
            FindSiblingDevicePath(xUsbPath.toStdString(), partner.vendorId, partner.productId));
    }
    {
        QMutexLocker lock(&listMutex);
        const bool listed = std::any_of(list.cbegin(), list.cend(), [&](const DeviceEntry& entry) {
            return entry.usbPath == xUsbPath;
        });
        // A device gone since the listing saw it must not come back as a
        // ghost; if it returned meanwhile, the notifier has listed it again.
        const bool gone = fromListing && departedWhileListing.contains(xUsbPath);
        if (!listed && !gone && !AttachLocked(xDeviceType, xUsbPath, sibling))
            list.append(DeviceEntry{xDeviceType, xUsbPath, name, QString()});
    }
    emit DeviceEvent();
}

bool DeviceManager::AttachLocked(int type, const QString& path, const QString& sibling)
{
    if (sibling.isEmpty())
        return false;
    const auto partner = std::find_if(list.begin(), list.end(), [&](const DeviceEntry& entry) {
        return entry.usbPath == sibling;
    });
    // Tavio and Vistro share their interface classes, so the sibling found
    // by class may be a Vistro: only a Tavio entry and a table entry merge.
    const int partnerType = partner == list.end() ? -1 : partner->type;
    if (type == DeviceTypes::Tavio ? partnerType != DeviceTypes::Gantro && partnerType != DeviceTypes::GantroWithTavio
                                   : partnerType != DeviceTypes::Tavio)
        return false;
    if (type == DeviceTypes::Tavio) {
        partner->type = DeviceTypes::GantroWithTavio;
        partner->innerUsbPath = path;
    } else {
        const QString tavioPath = partner->usbPath;
        list.erase(partner);
        list.append(DeviceEntry{DeviceTypes::GantroWithTavio, path,
                                DeviceTypeName(DeviceTypes::Gantro), tavioPath});
    }
    return true;
}

void DeviceManager::Departure(int xDeviceType, QString xUsbPath)
{
    {
        QMutexLocker lock(&listMutex);
        if (listingsUnderWay > 0)
            departedWhileListing.insert(xUsbPath);
        const auto listed = std::find_if(list.begin(), list.end(), [&](const DeviceEntry& entry) {
            return entry.usbPath == xUsbPath;
        });
        if (listed != list.end())
            list.erase(listed);
        if (xDeviceType == DeviceTypes::Tavio) {
            const auto table = std::find_if(list.begin(), list.end(), [&](const DeviceEntry& entry) {
                return entry.innerUsbPath == xUsbPath && entry.type == DeviceTypes::GantroWithTavio;
            });
            if (table != list.end())
                table->type = DeviceTypes::Gantro;
        }
    }
    emit DeviceEvent();
}

void DeviceManager::AddArtificialDevice()
{
    {
        QMutexLocker lock(&listMutex);
        const int n = list.size();
        const QString path = ArtificialDevicePath(n);
        const bool listed = std::any_of(list.cbegin(), list.cend(), [&](const DeviceEntry& entry) {
            return entry.usbPath == path;
        });
        if (!listed)
            list.append(DeviceEntry{ArtificialDeviceType(n), path, ArtificialDeviceName(n), QString()});
    }
    emit DeviceEvent();
}

void DeviceManager::RemoveArtificialDevice()
{
    {
        QMutexLocker lock(&listMutex);
        if (!list.isEmpty())
            list.removeLast();
    }
    emit DeviceEvent();
}

void DeviceManager::TaskQueued(ConnectedDeviceTask* task)
{
    QMutexLocker lock(&tasksMutex);
    queuedTasks.insert(task);
    ++pendingTasks;
}

void DeviceManager::TaskStarted(ConnectedDeviceTask* task)
{
    QMutexLocker lock(&tasksMutex);
    queuedTasks.erase(task);
}

void DeviceManager::TaskFinished()
{
    QMutexLocker lock(&tasksMutex);
    if (--pendingTasks == 0)
        tasksDone.wakeAll();
}
