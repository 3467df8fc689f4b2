#pragma once

#include "HistoryStore.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace Kalvex::History {

// Answers a window's questions to the history store on a thread of its own,
// so that a slow or distant store never freezes the window. Ask from the
// thread that made the reader; the answers come back there as signals,
// each with the number of the question it answers (a window that asked
// again meanwhile ignores the older answer).
class HistoryReader : public QObject
{
    Q_OBJECT

public:
    explicit HistoryReader(const QString& location, QObject* parent = nullptr);
    ~HistoryReader() override;

    int AskRuns(const RunFilter& filter);
    int AskRecord(qint64 id);
    int AskTrend(const QString& serial, const QString& measurement);
    int AskMeasurementNames(const QString& serial);

signals:
    void RunsAnswered(int question, const std::vector<Kalvex::History::RunSummary>& runs, const QString& error);
    void RecordAnswered(int question, const std::optional<Kalvex::History::RunRecord>& record, const QString& error);
    void TrendAnswered(int question, const std::vector<Kalvex::History::TrendPoint>& points, const QString& error);
    void MeasurementNamesAnswered(int question, const QStringList& names, const QString& error);

private:
    // Runs work on the reader's thread with the store opened there (once;
    // again after it failed to open).
    template <class Work>
    int Ask(Work work);

    class Worker;
    QThread thread;
    Worker* worker;
    int questions = 0;
};

} // namespace Kalvex::History
