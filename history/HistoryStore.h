#pragma once

#include "RunRecord.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Kalvex::History {

// Which runs a list or an export covers; empty fields do not filter. Dates
// are UTC days, both ends included.
struct RunFilter
{
    QString serial;
    QString family;
    QString outcome;
    QDate from;
    QDate to;
    int limit = 0; // 0: all
    QString failedTest; // runs in which the test of that name failed
};

// A run as a list shows it.
struct RunSummary
{
    qint64 id = 0;
    QDateTime started;
    QString family;
    QString type;
    QString serial;
    QString suite;
    QString outcome;
    QString station;
};

// One measurement of one run, for a plot over time.
struct TrendPoint
{
    qint64 runId = 0;
    QDateTime started;
    QString outcome;
    Measurement measurement;
};

// The history of runs: an SQLite file by default, or one PostgreSQL database
// that every station of a support centre writes into. The store creates its
// tables and migrates them to this program's schema on opening; a store of a
// newer schema is left alone. Every value from an instrument or a person goes
// in as a bound parameter.
//
// A store belongs to the thread that opened it (a database connection cannot
// be shared between threads): open one per thread.
class HistoryStore
{
public:
    static constexpr int SchemaVersion = 2;

    // KALVEX_HISTORY when it is set, else history.sqlite in the user's data
    // folder.
    static QString DefaultLocation();
    // The store the program writes to: KALVEX_HISTORY when it is set (one
    // session, a test or a support script, can point elsewhere), else the
    // setting "historyStore" given here unless it is empty, else the default.
    static QString ConfiguredLocation(const QString& setting);
    // A PostgreSQL connection string ("postgresql://user@host:5432/db",
    // "postgres://...", or the key=value form "host=... dbname=..."), else an
    // SQLite file's path.
    static bool IsPostgreSql(const QString& location);

    explicit HistoryStore(QString location);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Connects, creates the tables or migrates them. False, and why, when the
    // store cannot be reached, is no history store, or is of a newer schema.
    bool Open(QString* error);
    bool IsOpen() const;
    QString Location() const { return location; }
    // The location without a password, for messages and logs.
    QString DisplayLocation() const;

    // Stores the record with its measurements in one transaction. A record
    // already stored (same uid) is not stored again, and that is no error.
    bool Write(const RunRecord& record, QString* error);
    // Several records in one transaction (an import, a queue delivered).
    bool WriteAll(const std::vector<RunRecord>& records, QString* error);

    // Newest first.
    std::vector<RunSummary> Runs(const RunFilter& filter, QString* error);
    std::optional<RunRecord> Record(qint64 id, QString* error);
    // Every value of that measurement on that instrument, oldest first.
    std::vector<TrendPoint> Trend(const QString& serial, const QString& measurement, QString* error);
    // The measurement names recorded for that instrument, sorted.
    QStringList MeasurementNames(const QString& serial, QString* error);
    // Hands the filtered records over one at a time, newest first, without
    // holding them all; stops when visit returns false.
    bool ForEachRecord(const RunFilter& filter, const std::function<bool(const RunRecord&)>& visit, QString* error);

    // The schema version the store has; 0 when it has none yet.
    int StoredSchemaVersion(QString* error);

private:
    class Connection;
    bool Migrate(QString* error);
    // From schema 1: each run's tests with their results, taken from the
    // records already stored.
    bool MigrateToTestResults(QString* error);
    bool WriteTests(qint64 runId, const RunRecord& record, QString* error);
    // Commits the open transaction, or rolls it back when that fails.
    bool Commit(QString* error);

    QString location;
    std::unique_ptr<Connection> connection;
};

} // namespace Kalvex::History

Q_DECLARE_METATYPE(std::vector<Kalvex::History::RunSummary>)
Q_DECLARE_METATYPE(std::vector<Kalvex::History::TrendPoint>)
Q_DECLARE_METATYPE(std::optional<Kalvex::History::RunRecord>)
