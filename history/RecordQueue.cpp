/*
 * Holds run records that are waiting for the history store as JSON files in a queue folder, and
 * delivers them later in name order. Add writes each record whole under a name that begins with
 * its UTC end time. DeliverTo moves each unreadable file into a "rejected" subfolder and writes
 * the others into the store. It deletes each file only once the store has taken it, and stops at
 * the first store failure so the rest stay queued.
 */
#include "RecordQueue.h"

#include "HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace Kalvex::History {

QString RecordQueue::DefaultFolder()
{
    const QString variable = qEnvironmentVariable("KALVEX_HISTORY_QUEUE");
    if (!variable.isEmpty())
        return variable;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("history-queue");
}

RecordQueue::RecordQueue(QString folder)
    : folder(std::move(folder))
{
}

bool RecordQueue::Add(const RunRecord& record, QString* error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QString("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The end time first, so that the names sort in the order of the runs;
    // the uid keeps two runs of one moment apart.
    const QString name = record.ended.toUTC().toString("yyyyMMddTHHmmsszzz") + "-" + record.uid + ".json";
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(record.ToJsonText()) < 0 || !file.commit()) {
        if (error)
            *error = QString("cannot write %1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    return true;
}

QStringList RecordQueue::Waiting() const
{
    // Lists only files ending in ".json" directly in the folder, sorted by name, so the "rejected"
    // subfolder and its contents are never picked up.
    return QDir(folder).entryList({"*.json"}, QDir::Files, QDir::Name);
}

int RecordQueue::Count() const
{
    return int(Waiting().size());
}

RecordQueue::Delivery RecordQueue::DeliverTo(HistoryStore& store)
{
    Delivery delivery;
    const QStringList waiting = Waiting();
    const QDir dir(folder);
    for (int i = 0; i < waiting.size(); ++i) {
        const QString path = dir.filePath(waiting[i]);
        QFile file(path);
        QString why;
        std::optional<RunRecord> record;
        if (file.open(QIODevice::ReadOnly))
            record = RunRecord::FromJsonText(file.readAll(), &why);
        else
            why = file.errorString();
        file.close();
        if (!record) {
            // Kept for a person to look at, out of the way of the others.
            dir.mkpath("rejected");
            QFile::rename(path, dir.filePath("rejected/" + waiting[i]));
            delivery.setAside << waiting[i] + ": " + why;
            continue;
        }
        if (!store.Write(*record, &delivery.error)) {
            // Counts the failing record too. With 5 waiting and the store failing at i = 2, left
            // is 3, and the failing file stays queued.
            delivery.left = int(waiting.size()) - i;
            return delivery;
        }
        // The file is removed only after the store accepted the record. A crash in between leaves
        // it queued, and a later delivery skips its uid as already stored.
        QFile::remove(path);
        ++delivery.stored;
    }
    return delivery;
}

} // namespace Kalvex::History
