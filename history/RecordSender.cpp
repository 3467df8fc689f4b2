#include "RecordSender.h"

#include "HistoryStore.h"
#include "RecordQueue.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHistory, "kalvex.history")

namespace Kalvex::History {

class RecordSender::Worker : public QObject
{
public:
    Worker(QString location, QString folder) : location(std::move(location)), queue(std::move(folder)) {}

    // Queues the record, then sends what waits; true when nothing is left.
    void Take(const RunRecord& record, RecordSender* sender)
    {
        QString error;
        if (!queue.Add(record, &error)) {
            // The queue is the safety net; without it the store is the only
            // place left, so try it at once.
            qCWarning(lcHistory).noquote() << "the record of run" << record.uid << "cannot wait in the queue:" << error;
            if (Store(&error) && store->Write(record, &error)) {
                Tell(sender, 1, queue.Count(), QString());
                return;
            }
            qCWarning(lcHistory).noquote() << "the record of run" << record.uid << "is lost:" << error;
            Tell(sender, 0, queue.Count(), error);
            return;
        }
        if (!Store(&error)) {
            qCInfo(lcHistory).noquote() << "the history store is away; the record of run" << record.uid
                                        << "waits in" << queue.Folder() << "(" + error + ")";
            Tell(sender, 0, queue.Count(), error);
            return;
        }
        const RecordQueue::Delivery delivery = queue.DeliverTo(*store);
        for (const QString& rejected : delivery.setAside)
            qCWarning(lcHistory).noquote() << "set aside from the history queue:" << rejected;
        if (delivery.left > 0) {
            qCInfo(lcHistory).noquote() << delivery.left << "record(s) wait for the history store:" << delivery.error;
            store.reset(); // the connection may be broken: open afresh next time
        } else if (delivery.stored > 1) {
            qCInfo(lcHistory).noquote() << delivery.stored << "records sent to the history store";
        }
        Tell(sender, delivery.stored, delivery.left, delivery.error);
    }

private:
    // Signals on the sender's own thread, where its receivers live.
    static void Tell(RecordSender* sender, int stored, int waiting, const QString& problem)
    {
        QMetaObject::invokeMethod(sender, [=] { emit sender->Delivered(stored, waiting, problem); });
    }

    bool Store(QString* error)
    {
        if (store && store->IsOpen())
            return true;
        store = std::make_unique<HistoryStore>(location);
        if (store->Open(error))
            return true;
        store.reset();
        return false;
    }

    QString location;
    RecordQueue queue;
    std::unique_ptr<HistoryStore> store;
};

RecordSender::RecordSender(const QString& storeLocation, const QString& queueFolder, QObject* parent)
    : QObject(parent)
    , worker(new Worker(storeLocation, queueFolder))
{
    thread.setObjectName("history sender");
    worker->moveToThread(&thread);
    connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();
}

RecordSender::~RecordSender()
{
    // The thread ends after the records handed over before: none is lost
    // with the program's end.
    QMetaObject::invokeMethod(worker, [this] { thread.quit(); });
    thread.wait();
}

void RecordSender::Send(const RunRecord& record)
{
    QMetaObject::invokeMethod(worker, [this, record] { worker->Take(record, this); });
}

} // namespace Kalvex::History
