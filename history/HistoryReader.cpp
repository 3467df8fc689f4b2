#include "HistoryReader.h"

#include <QMetaObject>

namespace Kalvex::History {

class HistoryReader::Worker : public QObject
{
public:
    explicit Worker(QString location) : location(std::move(location)) {}

    // The store, opened on first use; null (and why) while it cannot be.
    HistoryStore* Store(QString* error)
    {
        if (!store || !store->IsOpen()) {
            store = std::make_unique<HistoryStore>(location);
            if (!store->Open(error)) {
                store.reset();
                return nullptr;
            }
        }
        return store.get();
    }

private:
    QString location;
    std::unique_ptr<HistoryStore> store;
};

HistoryReader::HistoryReader(const QString& location, QObject* parent)
    : QObject(parent)
    , worker(new Worker(location))
{
    qRegisterMetaType<std::vector<RunSummary>>();
    qRegisterMetaType<std::vector<TrendPoint>>();
    qRegisterMetaType<std::optional<RunRecord>>();
    thread.setObjectName("history reader");
    worker->moveToThread(&thread);
    connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();
}

HistoryReader::~HistoryReader()
{
    thread.quit();
    thread.wait();
}

template <class Work>
int HistoryReader::Ask(Work work)
{
    const int question = ++questions;
    QMetaObject::invokeMethod(worker, [this, question, work] {
        QString error;
        HistoryStore* store = worker->Store(&error);
        work(question, store, error);
    });
    return question;
}

int HistoryReader::AskRuns(const RunFilter& filter)
{
    return Ask([this, filter](int question, HistoryStore* store, QString error) {
        std::vector<RunSummary> runs;
        if (store)
            runs = store->Runs(filter, &error);
        emit RunsAnswered(question, runs, error);
    });
}

int HistoryReader::AskRecord(qint64 id)
{
    return Ask([this, id](int question, HistoryStore* store, QString error) {
        std::optional<RunRecord> record;
        if (store)
            record = store->Record(id, &error);
        emit RecordAnswered(question, record, error);
    });
}

int HistoryReader::AskTrend(const QString& serial, const QString& measurement)
{
    return Ask([this, serial, measurement](int question, HistoryStore* store, QString error) {
        std::vector<TrendPoint> points;
        if (store)
            points = store->Trend(serial, measurement, &error);
        emit TrendAnswered(question, points, error);
    });
}

int HistoryReader::AskMeasurementNames(const QString& serial)
{
    return Ask([this, serial](int question, HistoryStore* store, QString error) {
        QStringList names;
        if (store)
            names = store->MeasurementNames(serial, &error);
        emit MeasurementNamesAnswered(question, names, error);
    });
}

} // namespace Kalvex::History
