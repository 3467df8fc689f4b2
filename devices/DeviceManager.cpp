/*
 * Keeps the list of attached instruments that the program shows, fed from two sources: a one-off
 * enumeration task on the global thread pool that reports the devices present when listening
 * starts, and a udev notifier that reports later arrivals and removals. Both go through AddDevice
 * and RemoveDevice. Under listMutex these keep list, listedPaths, parentOf and placedPaths in
 * step, and merge a Tavio and a Gantro that hang under one parent into a single GantroWithTavio
 * entry. The task counters under tasksMutex let the destructor take back or wait for enumerations,
 * and every change emits DeviceEvent.
 */
#include "DeviceManager.h"

#include "DevicesLog.h"
#include "USBNotification_Udev.h"

#include "UsbBuses.h"

#include <QThreadPool>

#include <algorithm>
#include <iterator>

#include <exception>

ConnectedDeviceTask::ConnectedDeviceTask(DeviceManager* xManager, Callback xCallback,
                                         std::vector<UsbIds> xIds)
    : manager(xManager), callback(xCallback), ids(std::move(xIds))
{
}

ConnectedDeviceTask::~ConnectedDeviceTask() = default;

// TaskStarted comes first so the destructor stops trying to take this task back. ListingFinished
// and TaskFinished run even when enumeration throws, so listingsUnderWay and pendingTasks always
// drop back.
void ConnectedDeviceTask::run()
{
    manager->TaskStarted(this);
    try {
        // Only present devices whose vendor and product pair is in ids reach the callback, each
        // with the path of its parent.
        for (const auto& [pair, device] : DevicesOfProducts(PresentDevicesOnAllBuses(), ids))
            callback(pair.vendorId, pair.productId, device.path, device.parent, manager);
    } catch (const std::exception& e) {
        qCWarning(lcDevices) << "Device enumeration ended early:" << e.what();
    } catch (...) {
        qCWarning(lcDevices) << "Device enumeration ended early";
    }
    // The manager is still alive here because its destructor waits until pendingTasks reaches
    // zero, which only TaskFinished lowers.
    manager->ListingFinished();
    manager->TaskFinished();
}

DeviceManager::DeviceManager(QObject* parent)
    : QObject(parent)
{
    // Registering the type by name lets DeviceEntry values travel through queued signal
    // connections and QVariant.
    qRegisterMetaType<DeviceEntry>("DeviceEntry");
}

DeviceManager::~DeviceManager()
{
    // No callback may reach a manager that is gone: stop the notifier's
    // thread, take back enumerations not yet started, wait for a running one.
    StopListening();
    QMutexLocker lock(&tasksMutex);
    for (ConnectedDeviceTask* task : queuedTasks) {
        // tryTake only succeeds for a task the pool has not started. Such a task never runs, so
        // its share of pendingTasks is dropped here, and its TaskFinished never comes.
        if (QThreadPool::globalInstance()->tryTake(task)) {
            delete task;
            --pendingTasks;
        }
    }
    queuedTasks.clear();
    // wait releases tasksMutex while blocked, so a running task can still reach TaskFinished and
    // wake this loop.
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
    // Swapping first leaves the member empty at once, so a following StartListening builds a fresh
    // notifier.
    released.swap(notifier);
    // The notifier's callback holds its own copy of this flag, so it stays readable after the
    // reset. A report already on its way then returns without touching the manager.
    if (notifierLive)
        *notifierLive = false;
    notifierLive.reset();
    // The last holder's release joins the notifier's thread.
    released.reset();
}

void DeviceManager::StartListening()
{
    {
        QMutexLocker lock(&listMutex);
        // A new listing rebuilds everything from scratch.
        list.clear();
        listedPaths.clear();
        parentOf.clear();
        placedPaths.clear();
        // A listing still under way reports from its own look at the buses
        // and must still drop what has gone since.
        if (listingsUnderWay == 0)
            departedWhileListing.clear();
        // Counts overlapping listings. Two quick StartListening calls give 2, and departures stay
        // remembered until the second listing has finished.
        ++listingsUnderWay;
    }
    // An existing notifier is kept, together with its live flag.
    if (!notifier) {
        notifier = std::make_shared<USBNotification_Udev>();
        notifierLive = std::make_shared<std::atomic<bool>>(true);
    }

    std::vector<UsbIds> ids;
    for (int type : RegisteredDeviceTypes())
        ids.push_back(IdsOfDeviceType(type));
    notifier->Start(ids, [this, live = notifierLive](int vendorId, int productId, int eventKind,
                                                      const std::string& path, const std::string& parent) {
        if (*live)
            Notification(vendorId, productId, eventKind, path, parent);
    });

    // Notification runs before the enumeration starts: a device plugged in
    // meanwhile may be reported twice, and the second report is dropped.
    auto* task = new ConnectedDeviceTask(this, &DeviceManager::EnumerationCallback,
                                         notifier->WatchedIds());
    // The task is registered before it is started, so the destructor knows about it even if it
    // never runs.
    TaskQueued(task);
    QThreadPool::globalInstance()->start(task, 0);

    // The virtual bench panel is shown only when that bus interface exists and offers showPanel.
    if (const KalvexVirtualBusInterface* bus = VirtualBus::Interface()) {
        if (bus->showPanel)
            bus->showPanel();
    }
}

void DeviceManager::EnumerationCallback(int vendorId, int productId, const std::string& path,
                                        const std::string& parent, DeviceManager* manager)
{
    // Listing reports carry their parent, and fromListing lets AddDevice drop devices that left in
    // the meantime.
    manager->AddDevice(DeviceTypeFromIds(vendorId, productId), QString::fromStdString(path), true, true,
                       QString::fromStdString(parent));
}

void DeviceManager::ListingFinished()
{
    QMutexLocker lock(&listMutex);
    // Only the last overlapping listing to finish forgets the departures.
    if (--listingsUnderWay == 0)
        departedWhileListing.clear();
}

void DeviceManager::Notification(int vendorId, int productId, int eventKind, const std::string& path,
                                 const std::string& parent)
{
    if (path.empty())
        return;
    const int type = DeviceTypeFromIds(vendorId, productId);
    const QString usbPath = QString::fromStdString(path);
    // Event kinds other than arrival and removal are ignored.
    if (eventKind == Ombrix::Utilities::USB::USBNotification::Arrival)
        AddDevice(type, usbPath, false, true, QString::fromStdString(parent));
    else if (eventKind == Ombrix::Utilities::USB::USBNotification::Removal)
        RemoveDevice(type, usbPath);
}

void DeviceManager::Arrival(int xDeviceType, QString xUsbPath)
{
    // A caller of this slot knows no parent, so AddDevice looks it up on the buses.
    AddDevice(xDeviceType, xUsbPath, false, false, QString());
}

void DeviceManager::AddDevice(int xDeviceType, const QString& xUsbPath, bool fromListing, bool hasParent,
                              const QString& xParent)
{
    QString parent = xParent;
    // If the path is not on any bus now, parent stays empty: PlaceLocked then skips it and no
    // table merge is possible.
    if (!hasParent) {
        // Told only the path: the parent is where the device hangs now.
        const std::string path = xUsbPath.toStdString();
        for (const BusDevice& device : PresentDevicesOnAllBuses()) {
            if (device.path == path) {
                parent = QString::fromStdString(device.parent);
                break;
            }
        }
    }
    const QString name = DeviceTypeName(unsigned(xDeviceType));
    {
        QMutexLocker lock(&listMutex);
        // A device gone since the listing saw it must not come back as a
        // ghost; if it returned meanwhile, the notifier has listed it again.
        const bool gone = fromListing && departedWhileListing.contains(xUsbPath);
        // A path that is already listed, alone or as a table's inner Tavio, is skipped, so a
        // device reported twice gets one entry.
        if (!gone && !ListedLocked(xUsbPath)) {
            PlaceLocked(xUsbPath, parent);
            QString sibling;
            // A Tavio looks for a table and a table looks for a Tavio; other types never merge.
            if (xDeviceType == DeviceTypes::Tavio || xDeviceType == DeviceTypes::Gantro)
                sibling = SiblingLocked(xUsbPath, xDeviceType == DeviceTypes::Tavio ? DeviceTypes::Gantro
                                                                                    : DeviceTypes::Tavio);
            if (!AttachLocked(xDeviceType, xUsbPath, sibling))
                AppendLocked(DeviceEntry{xDeviceType, xUsbPath, name, QString()});
        }
    }
    // Emitted even when the report changed nothing.
    emit DeviceEvent();
}

bool DeviceManager::ListedLocked(const QString& path) const
{
    // A Tavio merged into its table is listed too: reported a second time
    // (listing and notification overlap), it must not get a tile of its own.
    return listedPaths.contains(path);
}

void DeviceManager::AppendLocked(const DeviceEntry& entry)
{
    // listedPaths holds every entry's usbPath plus the inner path of each merged table, and
    // EraseLocked undoes both.
    list.append(entry);
    listedPaths.insert(entry.usbPath);
    if (entry.type == DeviceTypes::GantroWithTavio)
        listedPaths.insert(entry.innerUsbPath);
}

void DeviceManager::EraseLocked(QList<DeviceEntry>::iterator entry)
{
    listedPaths.remove(entry->usbPath);
    if (entry->type == DeviceTypes::GantroWithTavio)
        listedPaths.remove(entry->innerUsbPath);
    list.erase(entry);
}

namespace {

QString ClassKey(const QString& parent, const Guid& interfaceClass)
{
    // The key groups paths by parent and interface class, as in "parent#class".
    return parent + QLatin1Char('#') + QString::fromStdString(interfaceClass.ToString());
}

QString ClassKey(const QString& parent, const QString& path)
{
    Guid interfaceClass;
    if (InterfaceClassOfPath(path.toStdString(), interfaceClass))
        return ClassKey(parent, interfaceClass);
    // With no known class, the last '#' section of the path stands in for it: path "a#b#c" under
    // parent "P" gives "P#c".
    return parent + QLatin1Char('#') + path.section(QLatin1Char('#'), -1);
}

} // namespace

void DeviceManager::PlaceLocked(const QString& path, const QString& parent)
{
    // A path is placed once, under its first parent; a device with no parent is never placed.
    if (parent.isEmpty() || parentOf.contains(path))
        return;
    parentOf.insert(path, parent);
    placedPaths[ClassKey(parent, path)].append(path);
}

void DeviceManager::UnplaceLocked(const QString& path)
{
    const auto placed = parentOf.find(path);
    if (placed == parentOf.end())
        return;
    // The key is rebuilt from the stored parent, so it matches the bucket that PlaceLocked used.
    const QString key = ClassKey(placed.value(), path);
    parentOf.erase(placed);
    const auto paths = placedPaths.find(key);
    if (paths != placedPaths.end()) {
        paths->removeOne(path);
        // Empty buckets are dropped so the map only holds current paths.
        if (paths->isEmpty())
            placedPaths.erase(paths);
    }
}

QString DeviceManager::SiblingLocked(const QString& path, int partnerType) const
{
    const QString parent = parentOf.value(path);
    if (parent.isEmpty())
        return QString();
    // Only the paths of one class under this parent are looked at, so a hub
    // with many devices (the computer's own ports) costs no more than one
    // with two.
    const UsbIds partner = IdsOfDeviceType(partnerType);
    const std::vector<Guid> classes = InterfaceGuidsFor(partner.vendorId, partner.productId);
    std::vector<Guid> searched = classes;
    // Without classes for the partner, the generic USB device bucket is searched, and the first
    // candidate that matches is returned.
    if (searched.empty())
        searched.push_back(GUID_DEVINTERFACE_USB_DEVICE);
    for (const Guid& interfaceClass : searched) {
        for (const QString& candidate : placedPaths.value(ClassKey(parent, interfaceClass))) {
            if (IsSiblingOfProduct(candidate.toStdString(), classes, partner.vendorId, partner.productId))
                return candidate;
        }
    }
    return QString();
}

bool DeviceManager::AttachLocked(int type, const QString& path, const QString& sibling)
{
    // A sibling that is not listed has no entry to merge with.
    if (sibling.isEmpty() || !listedPaths.contains(sibling))
        return false;
    const auto partner = std::find_if(list.begin(), list.end(), [&](const DeviceEntry& entry) {
        return entry.usbPath == sibling;
    });
    // Tavio and Vistro share their interface classes, so the sibling found
    // by class may be a Vistro: only a Tavio entry and a table entry merge.
    const int partnerType = partner == list.end() ? -1 : partner->type;
    // A Tavio accepts a Gantro or an already merged table; a Gantro accepts only a bare Tavio. A
    // sibling with no entry gets -1 and is refused.
    if (type == DeviceTypes::Tavio ? partnerType != DeviceTypes::Gantro && partnerType != DeviceTypes::GantroWithTavio
                                   : partnerType != DeviceTypes::Tavio)
        return false;
    if (type == DeviceTypes::Tavio) {
        // A table that already holds a Tavio gives up the old one's path, so that Tavio no longer
        // counts as listed.
        if (partner->type == DeviceTypes::GantroWithTavio)
            listedPaths.remove(partner->innerUsbPath);
        partner->type = DeviceTypes::GantroWithTavio;
        partner->innerUsbPath = path;
        listedPaths.insert(path);
    } else {
        // A table arriving after its Tavio replaces the Tavio's entry: the merged entry is
        // appended at the end, keyed by the table's path.
        const QString tavioPath = partner->usbPath;
        EraseLocked(partner);
        AppendLocked(DeviceEntry{DeviceTypes::GantroWithTavio, path, DeviceTypeName(DeviceTypes::Gantro),
                                 tavioPath});
    }
    return true;
}

void DeviceManager::Departure(int xDeviceType, QString xUsbPath)
{
    RemoveDevice(xDeviceType, xUsbPath);
}

void DeviceManager::RemoveDevice(int xDeviceType, const QString& xUsbPath)
{
    {
        QMutexLocker lock(&listMutex);
        // Remembered so a listing still running cannot add this device back.
        if (listingsUnderWay > 0)
            departedWhileListing.insert(xUsbPath);
        UnplaceLocked(xUsbPath);
        // Removing a merged table also drops its inner Tavio from listedPaths, so that Tavio
        // disappears with it.
        if (listedPaths.contains(xUsbPath)) {
            const auto listed = std::find_if(list.begin(), list.end(), [&](const DeviceEntry& entry) {
                return entry.usbPath == xUsbPath;
            });
            if (listed != list.end())
                EraseLocked(listed);
        }
        // Still listed after the erase means the path was a table's inner Tavio; the table goes
        // back to a bare Gantro.
        if (xDeviceType == DeviceTypes::Tavio && listedPaths.contains(xUsbPath)) {
            const auto table = std::find_if(list.begin(), list.end(), [&](const DeviceEntry& entry) {
                return entry.innerUsbPath == xUsbPath && entry.type == DeviceTypes::GantroWithTavio;
            });
            if (table != list.end()) {
                table->type = DeviceTypes::Gantro;
                listedPaths.remove(xUsbPath);
            }
        }
    }
    emit DeviceEvent();
}

void DeviceManager::AddArtificialDevice()
{
    {
        QMutexLocker lock(&listMutex);
        // The list size picks the artificial device, so with three entries the fourth artificial
        // path and name are used.
        const int n = list.size();
        const QString path = ArtificialDevicePath(n);
        if (!ListedLocked(path))
            AppendLocked(DeviceEntry{ArtificialDeviceType(n), path, ArtificialDeviceName(n), QString()});
    }
    emit DeviceEvent();
}

void DeviceManager::RemoveArtificialDevice()
{
    {
        QMutexLocker lock(&listMutex);
        // Takes away the last entry, whatever source added it.
        if (!list.isEmpty())
            EraseLocked(std::prev(list.end()));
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
    // A started task leaves the set, so the destructor no longer tries to take it back and waits
    // for it instead.
    queuedTasks.erase(task);
}

void DeviceManager::TaskFinished()
{
    QMutexLocker lock(&tasksMutex);
    // Wakes the destructor once no enumeration is queued or running.
    if (--pendingTasks == 0)
        tasksDone.wakeAll();
}
