#pragma once

// The live list of connected instruments. Arrivals come from a start-up
// enumeration in the global thread pool and from the plug-and-play
// notifier's thread; the GUI reads copies. A Tavio on a Gantro's hub is
// merged into one Gantro entry of type 4.

#include "DeviceTypes.h"
#include "USBNotification.h"

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QString>
#include <QWaitCondition>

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
// thread pool, and reports each through the callback.
class ConnectedDeviceTask : public QRunnable
{
public:
    using Callback = void (*)(int vendorId, int productId, const std::string& path,
                              DeviceManager* manager);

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
    // run; the next StartListening() starts a fresh one.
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
                                    DeviceManager* manager);
    void Notification(int vendorId, int productId, int eventKind, const std::string& path);
    // fromListing: reported by the start-up listing, which may have seen the
    // device before a removal that the notifier has already handled.
    void AddDevice(int type, const QString& path, bool fromListing);
    void ListingFinished();
    // With listMutex held: merges a Tavio and its table into one entry.
    bool AttachLocked(int type, const QString& path, const QString& sibling);

    void TaskQueued(ConnectedDeviceTask* task);
    void TaskStarted(ConnectedDeviceTask* task);
    void TaskFinished();

    std::shared_ptr<Ombrix::Utilities::USB::USBNotification> notifier;

    mutable QMutex listMutex; //!< Guards list, listingsUnderWay and departedWhileListing.
    QList<DeviceEntry> list;
    int listingsUnderWay = 0;
    QSet<QString> departedWhileListing;

    QMutex tasksMutex; //!< Guards queuedTasks and pendingTasks.
    QWaitCondition tasksDone;
    std::set<ConnectedDeviceTask*> queuedTasks; // handed to the pool, not yet running
    int pendingTasks = 0;                       // queued or running
};
