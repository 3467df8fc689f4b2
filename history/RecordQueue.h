#pragma once

#include "RunRecord.h"

#include <QString>
#include <QStringList>

namespace Kalvex::History {

class HistoryStore;

// Records that wait for the history store: one JSON file each in a folder
// of the user's, written whole or not at all. A store that cannot be reached
// never costs a record; they go out, oldest first, when it answers again.
class RecordQueue
{
public:
    // The queue beside the user's data: KALVEX_HISTORY_QUEUE, else
    // "history-queue" in the user's data folder.
    static QString DefaultFolder();

    explicit RecordQueue(QString folder);

    QString Folder() const { return folder; }
    bool Add(const RunRecord& record, QString* error);
    int Count() const;

    struct Delivery
    {
        int stored = 0;          // written to the store and taken off the queue
        int left = 0;            // still waiting (the store failed)
        QStringList setAside;   // files that are no record, moved to "rejected"
        QString error;           // why the store refused, when it did
    };
    // Sends every waiting record to an open store; stops at the first
    // failure of the store and keeps what is left.
    Delivery DeliverTo(HistoryStore& store);

private:
    QStringList Waiting() const;

    QString folder;
};

} // namespace Kalvex::History
