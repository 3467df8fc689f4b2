#pragma once

// The live list of connected instruments. Arrivals come from a start-up
// enumeration in the global thread pool and from the plug-and-play
// notifier's thread; the GUI reads copies. A Tavio on a Gantro's hub is
// merged into one Gantro entry of type 4.

#include "DeviceTypes.h"
#include "USBNotification.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct DeviceEntry
{
    int type = DeviceTypes::Unknown;
    QString usbPath;      // for type 4: the table's path
    QString name;         // display name in the device list
    QString innerUsbPath; // for type 4: the mounted Tavio's path; empty otherwise

    bool operator==(const DeviceEntry& other) const
    {
        return type == other.type && usbPath == other.usbPath && name == other.name
               && innerUsbPath == other.innerUsbPath;
    }
};
Q_DECLARE_METATYPE(DeviceEntry)

class DeviceManager;

// Enumerates the present devices of a list of products once, in the global
// thread pool, and reports each through the callback: product by product in
// the order of the list, all from one look at the buses.
class ConnectedDeviceTask : public QRunnable
{
public:
    // parent: the USB parent (hub) the device hangs under, as the bus told.
    using Callback = void (*)(int vendorId, int productId, const std::string& path,
                              const std::string& parent, DeviceManager* manager);

    ConnectedDeviceTask(DeviceManager* manager, Callback callback, std::vector<UsbIds> ids);
    ~ConnectedDeviceTask() override;
    void run() override;

private:
    DeviceManager* manager; // not owned; waits for this task before it goes
    Callback callback;
    std::vector<UsbIds> ids;
};

class DeviceManager : public QObject
{
    Q_OBJECT

public:
    explicit DeviceManager(QObject* parent = nullptr);
    ~DeviceManager() override;

    // A copy of the list, in order of addition. Safe from any thread.
    QList<DeviceEntry> Devices() const;

    // Releases the notifier, so that the list stays still during a test
    // run; the next StartListening() starts a fresh one. Returns at once
    // unless a notification is being handled, and waits for that one at
    // most 10 s.
    void StopListening();

signals:
    void DeviceEvent();

public slots:
    void AddArtificialDevice();
    void RemoveArtificialDevice();

protected slots:
    // Called directly on the reporting thread (pool or notifier).
    void Arrival(int xDeviceType, QString xUsbPath);
    void Departure(int xDeviceType, QString xUsbPath);

public:
    // Empties the list, starts notification (once) and enumerates the
    // present devices anew. GUI thread.
    Q_INVOKABLE void StartListening();

private:
    friend class ConnectedDeviceTask;

    static void EnumerationCallback(int vendorId, int productId, const std::string& path,
                                    const std::string& parent, DeviceManager* manager);
    void Notification(int vendorId, int productId, int eventKind, const std::string& path,
                      const std::string& parent);
    // fromListing: reported by the start-up listing, which may have seen the
    // device before a removal that the notifier has already handled.
    // hasParent: parent says where the device hangs (the slot Arrival does
    // not know; it then keeps what the buses say now).
    void AddDevice(int type, const QString& path, bool fromListing, bool hasParent, const QString& parent);
    void RemoveDevice(int type, const QString& path);
    void ListingFinished();

    // With listMutex held. The list and the index of the paths it holds
    // change together.
    bool ListedLocked(const QString& path) const;
    void AppendLocked(const DeviceEntry& entry);
    void EraseLocked(QList<DeviceEntry>::iterator entry);
    // Merges a Tavio and its table into one entry.
    bool AttachLocked(int type, const QString& path, const QString& sibling);
    // Where the devices reported so far hang, kept from the reports
    // themselves: a report handled late still pairs a Tavio with the table
    // it sat on then, whatever the bus looks like by now.
    void PlaceLocked(const QString& path, const QString& parent);
    void UnplaceLocked(const QString& path);
    QString SiblingLocked(const QString& path, int partnerType) const;

    void TaskQueued(ConnectedDeviceTask* task);
    void TaskStarted(ConnectedDeviceTask* task);
    void TaskFinished();

    std::shared_ptr<Ombrix::Utilities::USB::USBNotification> notifier;
    // Cleared when the notifier is released: a callback that was late
    // (stuck past the notifier's time limit) then leaves the list alone.
    std::shared_ptr<std::atomic<bool>> notifierLive;

    mutable QMutex listMutex; //!< Guards every member down to departedWhileListing.
    QList<DeviceEntry> list;
    // Every usbPath of the list and the innerUsbPath of each merged entry.
    QSet<QString> listedPaths;
    QHash<QString, QString> parentOf;        // reported path -> its parent
    QHash<QString, QStringList> placedPaths; // parent + class -> paths, in order of report
    int listingsUnderWay = 0;
    QSet<QString> departedWhileListing;

    QMutex tasksMutex; //!< Guards queuedTasks and pendingTasks.
    QWaitCondition tasksDone;
    std::set<ConnectedDeviceTask*> queuedTasks; // handed to the pool, not yet running
    int pendingTasks = 0;                       // queued or running
};
