#pragma once

#include "RunRecord.h"

#include <QObject>
#include <QThread>

namespace Kalvex::History {

// Sends the records of finished runs to the history store on a thread of
// its own: the run that made a record never waits for the store. Each record
// is first written to the local queue, so that nothing is lost when the
// store is away or the program ends; then everything waiting goes to the
// store, oldest first. What happened is logged ("kalvex.history") and
// signalled.
class RecordSender : public QObject
{
    Q_OBJECT

public:
    RecordSender(const QString& storeLocation, const QString& queueFolder, QObject* parent = nullptr);
    ~RecordSender() override;

    // Takes the record; returns at once.
    void Send(const RunRecord& record);

signals:
    // After each delivery: how many records went to the store, how many wait,
    // and why the store refused when it did (empty when all went).
    void Delivered(int stored, int waiting, const QString& problem);

private:
    class Worker;
    QThread thread;
    Worker* worker;
};

} // namespace Kalvex::History
