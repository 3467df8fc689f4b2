#include "HistoryStore.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <atomic>

namespace Kalvex::History {

namespace {

// Times are kept as UTC ISO 8601 text with milliseconds: the same in both
// databases, and their text order is their time order.
QString TimeText(const QDateTime& time)
{
    return time.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ");
}

QDateTime TimeFrom(const QVariant& value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    time.setTimeSpec(Qt::UTC);
    return time;
}

// An empty text is stored as one, never as NULL.
QString NotNull(const QString& text)
{
    return text.isNull() ? QString("") : text;
}

QVariant Optional(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

std::optional<double> OptionalFrom(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

struct PostgreSqlTarget
{
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password;
    QStringList options;
};

// "postgresql://user:secret@host:5432/db?sslmode=require" or
// "host=/run/postgresql dbname=db user=me".
PostgreSqlTarget ParsePostgreSql(const QString& location)
{
    PostgreSqlTarget target;
    auto take = [&target](const QString& key, const QString& value) {
        if (key == "host")
            target.host = value;
        else if (key == "port")
            target.port = value.toInt();
        else if (key == "dbname")
            target.database = value;
        else if (key == "user")
            target.user = value;
        else if (key == "password")
            target.password = value;
        else
            target.options << key + "=" + value;
    };
    if (location.startsWith("postgresql://") || location.startsWith("postgres://")) {
        const QUrl url(location);
        target.host = url.host();
        target.port = url.port(-1);
        target.user = url.userName();
        target.password = url.password();
        target.database = url.path().mid(1);
        for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            take(key, value);
        return target;
    }
    static const QRegularExpression pair(R"((\w+)\s*=\s*('(?:[^'\\]|\\.)*'|\S*))");
    for (auto match = pair.globalMatch(location); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        QString value = m.captured(2);
        if (value.startsWith('\'') && value.endsWith('\'') && value.size() >= 2)
            value = value.mid(1, value.size() - 2).replace("\\'", "'").replace("\\\\", "\\");
        take(m.captured(1), value);
    }
    return target;
}

const char* const Schema[] = {
    "CREATE TABLE kalvex_schema (version INTEGER NOT NULL)",
    "CREATE TABLE runs ("
    " id {key},"
    " uid TEXT NOT NULL UNIQUE,"
    " started TEXT NOT NULL,"
    " ended TEXT NOT NULL,"
    " program_version TEXT NOT NULL,"
    " station TEXT NOT NULL,"
    " login TEXT NOT NULL,"
    " suite TEXT NOT NULL,"
    " family TEXT NOT NULL,"
    " device_type TEXT NOT NULL,"
    " serial TEXT NOT NULL,"
    " revision TEXT NOT NULL,"
    " firmware TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"
    " record TEXT NOT NULL)",
    "CREATE TABLE measurements ("
    " run_id BIGINT NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " test TEXT NOT NULL,"
    " attempt INTEGER NOT NULL,"
    " step TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " value DOUBLE PRECISION NOT NULL,"
    " unit TEXT NOT NULL,"
    " low DOUBLE PRECISION,"
    " high DOUBLE PRECISION,"
    " low_inclusive INTEGER NOT NULL,"
    " high_inclusive INTEGER NOT NULL,"
    " passed INTEGER NOT NULL)",
    "CREATE INDEX runs_by_serial ON runs (serial, started)",
    "CREATE INDEX runs_by_time ON runs (started)",
    "CREATE INDEX runs_by_family ON runs (family, started)",
    "CREATE INDEX measurements_by_run ON measurements (run_id)",
    "CREATE INDEX measurements_by_name ON measurements (name, run_id)",
};

// Schema 2: how each test of a run ended ("which instruments failed the
// emission test this week?").
const char* const TestResults[] = {
    "CREATE TABLE tests ("
    " run_id BIGINT NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " attempts INTEGER NOT NULL,"
    " result TEXT NOT NULL)",
    "CREATE INDEX tests_by_name ON tests (name, result, run_id)",
};

// Records are read for the migration in pages of this many runs.
constexpr int MigrationPage = 500;

const char* const RunColumns = "id, started, family, device_type, serial, suite, outcome, station";

} // namespace

class HistoryStore::Connection
{
public:
    Connection(const QString& driver)
        : name(QString("kalvex-history-%1").arg(++counter))
    {
        QSqlDatabase::addDatabase(driver, name);
    }
    ~Connection()
    {
        {
            QSqlDatabase db = Database();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase Database() const { return QSqlDatabase::database(name, false); }
    bool IsPostgreSql() const { return Database().driverName() == "QPSQL"; }

    // Runs a statement; false and the database's words when it fails.
    bool Exec(const QString& sql, QString* error)
    {
        QSqlQuery query(Database());
        if (query.exec(sql))
            return true;
        return Fail(error, query.lastError().text());
    }
    // Transactions by hand: SQLite takes its write lock at the start, so
    // that two writers wait for each other instead of failing half-way.
    bool Begin(QString* error) { return Exec(IsPostgreSql() ? "BEGIN" : "BEGIN IMMEDIATE", error); }
    bool Commit(QString* error) { return Exec("COMMIT", error); }
    void Rollback() { Exec("ROLLBACK", nullptr); }

private:
    static inline std::atomic<int> counter{0};
    const QString name;
};

QString HistoryStore::DefaultLocation()
{
    const QString variable = qEnvironmentVariable("KALVEX_HISTORY");
    if (!variable.isEmpty())
        return variable;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("history.sqlite");
}

QString HistoryStore::ConfiguredLocation(const QString& setting)
{
    if (!qEnvironmentVariableIsEmpty("KALVEX_HISTORY") || setting.trimmed().isEmpty())
        return DefaultLocation();
    return setting.trimmed();
}

bool HistoryStore::IsPostgreSql(const QString& location)
{
    if (location.startsWith("postgresql://") || location.startsWith("postgres://"))
        return true;
    static const QRegularExpression keyword(R"(^\s*(host|dbname|user|port|hostaddr|service)\s*=)");
    return keyword.match(location).hasMatch();
}

HistoryStore::HistoryStore(QString location)
    : location(std::move(location))
{
}

HistoryStore::~HistoryStore() = default;

QString HistoryStore::DisplayLocation() const
{
    if (!IsPostgreSql(location))
        return QDir::toNativeSeparators(location);
    const PostgreSqlTarget target = ParsePostgreSql(location);
    return QString("PostgreSQL database \"%1\" on %2%3")
        .arg(target.database, target.host.isEmpty() ? QString("the local server") : target.host,
             target.port > 0 ? QString(":%1").arg(target.port) : QString());
}

bool HistoryStore::IsOpen() const
{
    return connection && connection->Database().isOpen();
}

bool HistoryStore::Open(QString* error)
{
    const bool postgres = IsPostgreSql(location);
    const QString driver = postgres ? "QPSQL" : "QSQLITE";
    if (!QSqlDatabase::isDriverAvailable(driver))
        return Fail(error, QString("the Qt SQL driver %1 is not installed").arg(driver));
    connection = std::make_unique<Connection>(driver);
    QSqlDatabase db = connection->Database();
    if (postgres) {
        const PostgreSqlTarget target = ParsePostgreSql(location);
        db.setHostName(target.host);
        if (target.port > 0)
            db.setPort(target.port);
        db.setDatabaseName(target.database);
        db.setUserName(target.user);
        db.setPassword(target.password);
        QStringList options = target.options;
        if (!options.join(';').contains("connect_timeout"))
            options << "connect_timeout=5";
        db.setConnectOptions(options.join(';'));
    } else {
        const QFileInfo file(location);
        if (!QDir().mkpath(file.absolutePath()))
            return Fail(error, QString("cannot create the folder %1").arg(QDir::toNativeSeparators(file.absolutePath())));
        db.setDatabaseName(location);
        // Another station's program may be writing: wait for it.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    }
    // A connection is removed only when no handle to it is left.
    const auto drop = [this, &db] {
        db = QSqlDatabase();
        connection.reset();
    };
    if (!db.open()) {
        const QString why = db.lastError().text();
        drop();
        return Fail(error, QString("cannot open the history store %1: %2").arg(DisplayLocation(), why));
    }
    if (!postgres) {
        // Readers (the History window) do not block the writer, and a run
        // waits for no disk flush beyond what keeps the file sound.
        connection->Exec("PRAGMA journal_mode=WAL", nullptr);
        connection->Exec("PRAGMA synchronous=NORMAL", nullptr);
        connection->Exec("PRAGMA foreign_keys=ON", nullptr);
    }
    QString why;
    if (!Migrate(&why)) {
        drop();
        return Fail(error, QString("the history store %1 cannot be used: %2").arg(DisplayLocation(), why));
    }
    return true;
}

int HistoryStore::StoredSchemaVersion(QString* error)
{
    QSqlQuery query(connection->Database());
    if (!query.exec("SELECT version FROM kalvex_schema")) {
        Fail(error, query.lastError().text());
        return -1;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

bool HistoryStore::Migrate(QString* error)
{
    if (!connection->Begin(error))
        return false;
    const auto refuse = [this, error](const QString& why) {
        connection->Rollback();
        return Fail(error, why);
    };
    QString why;
    // Stations that open a new PostgreSQL store at once create it once.
    if (connection->IsPostgreSql() && !connection->Exec("SELECT pg_advisory_xact_lock(7214803)", &why))
        return refuse(why);
    const QStringList tables = connection->Database().tables();
    if (!tables.contains("kalvex_schema", Qt::CaseInsensitive)) {
        // Never take over a database that holds something else.
        if (!tables.isEmpty())
            return refuse("it holds other tables and no Kalvex history");
        const QString key = connection->IsPostgreSql() ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const char* statement : Schema) {
            if (!connection->Exec(QString::fromLatin1(statement).replace("{key}", key), &why))
                return refuse(why);
        }
        for (const char* statement : TestResults) {
            if (!connection->Exec(QString::fromLatin1(statement), &why))
                return refuse(why);
        }
        if (!connection->Exec(QString("INSERT INTO kalvex_schema (version) VALUES (%1)").arg(SchemaVersion), &why))
            return refuse(why);
        return connection->Commit(error);
    }
    const int stored = StoredSchemaVersion(&why);
    if (stored < 1)
        return refuse(stored < 0 ? why : QString("its schema version is missing"));
    if (stored > SchemaVersion) {
        return refuse(QString("its schema (version %1) is newer than this program's (version %2); use a newer Kalvex")
                          .arg(stored)
                          .arg(SchemaVersion));
    }
    // Each later version's step from the one before, all in this transaction:
    // a store is never left half-way between two versions.
    if (stored < 2 && !MigrateToTestResults(&why))
        return refuse(why);
    if (stored < SchemaVersion
        && !connection->Exec(QString("UPDATE kalvex_schema SET version = %1").arg(SchemaVersion), &why))
        return refuse(why);
    return connection->Commit(error);
}

bool HistoryStore::MigrateToTestResults(QString* error)
{
    for (const char* statement : TestResults) {
        if (!connection->Exec(QString::fromLatin1(statement), error))
            return false;
    }
    QSqlQuery page(connection->Database());
    page.setForwardOnly(true);
    page.prepare(QString("SELECT id, record FROM runs WHERE id > ? ORDER BY id LIMIT %1").arg(MigrationPage));
    qint64 after = 0;
    for (;;) {
        page.addBindValue(after);
        if (!page.exec())
            return Fail(error, page.lastError().text());
        std::vector<std::pair<qint64, QByteArray>> runs;
        while (page.next())
            runs.emplace_back(page.value(0).toLongLong(), page.value(1).toString().toUtf8());
        page.finish();
        if (runs.empty())
            return true;
        for (const auto& [id, text] : runs) {
            // A record that cannot be read keeps its run; it just has no
            // test results to search.
            if (const auto record = RunRecord::FromJsonText(text, nullptr); record && !WriteTests(id, *record, error))
                return false;
        }
        after = runs.back().first;
    }
}

bool HistoryStore::WriteTests(qint64 runId, const RunRecord& record, QString* error)
{
    QSqlQuery test(connection->Database());
    test.prepare("INSERT INTO tests (run_id, position, name, attempts, result) VALUES (?, ?, ?, ?, ?)");
    for (size_t i = 0; i < record.tests.size(); ++i) {
        const TestRecord& t = record.tests[i];
        for (const QVariant& value : {QVariant(runId), QVariant(int(i)), QVariant(NotNull(t.name)),
                                      QVariant(int(t.attempts.size())), QVariant(t.Result())})
            test.addBindValue(value);
        if (!test.exec())
            return Fail(error, test.lastError().text());
    }
    return true;
}

bool HistoryStore::Write(const RunRecord& record, QString* error)
{
    return WriteAll({record}, error);
}

bool HistoryStore::WriteAll(const std::vector<RunRecord>& records, QString* error)
{
    if (!IsOpen())
        return Fail(error, "the history store is not open");
    if (!connection->Begin(error))
        return false;
    QSqlQuery run(connection->Database());
    run.prepare("INSERT INTO runs (uid, started, ended, program_version, station, login, suite, family,"
                " device_type, serial, revision, firmware, outcome, record)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                " ON CONFLICT (uid) DO NOTHING RETURNING id");
    QSqlQuery measurement(connection->Database());
    measurement.prepare("INSERT INTO measurements (run_id, test, attempt, step, name, value, unit, low, high,"
                        " low_inclusive, high_inclusive, passed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto failed = [this, error](const QSqlQuery& query) {
        Fail(error, query.lastError().text());
        connection->Rollback();
        return false;
    };
    for (const RunRecord& record : records) {
        const InstrumentRecord& instrument = record.instrument;
        for (const QString& value :
             {record.uid, TimeText(record.started), TimeText(record.ended), record.programVersion, record.station,
              record.login, record.suite, instrument.family, instrument.type, instrument.serial, instrument.revision,
              instrument.firmware, record.outcome, QString::fromUtf8(record.ToJsonText())})
            run.addBindValue(NotNull(value));
        if (!run.exec())
            return failed(run);
        const bool inserted = run.next();
        const qint64 runId = inserted ? run.value(0).toLongLong() : 0;
        run.finish(); // SQLite commits no transaction with a statement still open
        if (!inserted) // stored before: the first delivery of a queued record got through
            continue;
        if (QString why; !WriteTests(runId, record, &why)) {
            connection->Rollback();
            return Fail(error, why);
        }
        for (const RunRecord::Located& at : record.AllMeasurements()) {
            const Measurement& m = *at.measurement;
            // Not a point of any trend; the record keeps it.
            if (!std::isfinite(m.value))
                continue;
            for (const QVariant& value :
                 {QVariant(runId), QVariant(at.test->name), QVariant(at.attempt), QVariant(at.step->name),
                  QVariant(m.name), QVariant(m.value), QVariant(NotNull(m.unit)), Optional(m.low), Optional(m.high),
                  QVariant(int(m.lowInclusive)), QVariant(int(m.highInclusive)), QVariant(int(m.passed))})
                measurement.addBindValue(value);
            if (!measurement.exec())
                return failed(measurement);
        }
    }
    return Commit(error);
}

bool HistoryStore::Commit(QString* error)
{
    if (connection->Commit(error))
        return true;
    connection->Rollback();
    return false;
}

namespace {

// The WHERE clause of a filter and its bound values, in order.
QString Where(const RunFilter& filter, QVariantList& values)
{
    QStringList conditions;
    auto add = [&](const QString& condition, const QVariant& value) {
        conditions << condition;
        values << value;
    };
    if (!filter.serial.isEmpty())
        add("serial = ?", filter.serial);
    if (!filter.family.isEmpty())
        add("family = ?", filter.family);
    if (!filter.outcome.isEmpty())
        add("outcome = ?", filter.outcome);
    if (!filter.failedTest.isEmpty())
        add("id IN (SELECT run_id FROM tests WHERE name = ? AND result = 'Fail')", filter.failedTest);
    if (filter.from.isValid())
        add("started >= ?", TimeText(filter.from.startOfDay(Qt::UTC)));
    if (filter.to.isValid())
        add("started < ?", TimeText(filter.to.addDays(1).startOfDay(Qt::UTC)));
    return conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
}

} // namespace

std::vector<RunSummary> HistoryStore::Runs(const RunFilter& filter, QString* error)
{
    std::vector<RunSummary> runs;
    if (!IsOpen())
        return Fail(error, "the history store is not open"), runs;
    QVariantList values;
    QString sql = QString("SELECT %1 FROM runs").arg(RunColumns) + Where(filter, values) + " ORDER BY started DESC, id DESC";
    if (filter.limit > 0)
        sql += QString(" LIMIT %1").arg(filter.limit);
    QSqlQuery query(connection->Database());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return Fail(error, query.lastError().text()), runs;
    while (query.next()) {
        runs.push_back({query.value(0).toLongLong(), TimeFrom(query.value(1)), query.value(2).toString(),
                        query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                        query.value(6).toString(), query.value(7).toString()});
    }
    return runs;
}

std::optional<RunRecord> HistoryStore::Record(qint64 id, QString* error)
{
    if (!IsOpen())
        return Fail(error, "the history store is not open"), std::nullopt;
    QSqlQuery query(connection->Database());
    query.prepare("SELECT record FROM runs WHERE id = ?");
    query.addBindValue(id);
    if (!query.exec())
        return Fail(error, query.lastError().text()), std::nullopt;
    if (!query.next())
        return Fail(error, QString("there is no run %1").arg(id)), std::nullopt;
    QString why;
    auto record = RunRecord::FromJsonText(query.value(0).toString().toUtf8(), &why);
    if (!record)
        Fail(error, QString("run %1 is damaged: %2").arg(id).arg(why));
    return record;
}

std::vector<TrendPoint> HistoryStore::Trend(const QString& serial, const QString& name, QString* error)
{
    std::vector<TrendPoint> points;
    if (!IsOpen())
        return Fail(error, "the history store is not open"), points;
    QSqlQuery query(connection->Database());
    query.setForwardOnly(true);
    query.prepare("SELECT r.id, r.started, r.outcome, m.value, m.unit, m.low, m.high, m.low_inclusive,"
                  " m.high_inclusive, m.passed FROM runs r JOIN measurements m ON m.run_id = r.id"
                  " WHERE r.serial = ? AND m.name = ? ORDER BY r.started, r.id, m.attempt");
    query.addBindValue(serial);
    query.addBindValue(name);
    if (!query.exec())
        return Fail(error, query.lastError().text()), points;
    while (query.next()) {
        TrendPoint point;
        point.runId = query.value(0).toLongLong();
        point.started = TimeFrom(query.value(1));
        point.outcome = query.value(2).toString();
        point.measurement.name = name;
        point.measurement.value = query.value(3).toDouble();
        point.measurement.unit = query.value(4).toString();
        point.measurement.low = OptionalFrom(query.value(5));
        point.measurement.high = OptionalFrom(query.value(6));
        point.measurement.lowInclusive = query.value(7).toInt() != 0;
        point.measurement.highInclusive = query.value(8).toInt() != 0;
        point.measurement.passed = query.value(9).toInt() != 0;
        points.push_back(point);
    }
    return points;
}

QStringList HistoryStore::MeasurementNames(const QString& serial, QString* error)
{
    QStringList names;
    if (!IsOpen())
        return Fail(error, "the history store is not open"), names;
    QSqlQuery query(connection->Database());
    query.prepare("SELECT DISTINCT m.name FROM measurements m JOIN runs r ON r.id = m.run_id"
                  " WHERE r.serial = ? ORDER BY m.name");
    query.addBindValue(serial);
    if (!query.exec())
        return Fail(error, query.lastError().text()), names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

bool HistoryStore::ForEachRecord(const RunFilter& filter, const std::function<bool(const RunRecord&)>& visit,
                                 QString* error)
{
    if (!IsOpen())
        return Fail(error, "the history store is not open");
    // Pages by the sort key, so that memory stays flat however many runs
    // there are (a driver may hold a whole result in memory).
    constexpr int Page = 200;
    int left = filter.limit > 0 ? filter.limit : -1;
    QString lastStarted;
    qint64 lastId = 0;
    bool first = true;
    for (;;) {
        QVariantList values;
        QString where = Where(filter, values);
        if (!first) {
            where += (where.isEmpty() ? " WHERE " : " AND ") + QString("(started < ? OR (started = ? AND id < ?))");
            values << lastStarted << lastStarted << lastId;
        }
        QSqlQuery query(connection->Database());
        query.setForwardOnly(true);
        query.prepare("SELECT id, started, record FROM runs" + where + QString(" ORDER BY started DESC, id DESC LIMIT %1").arg(Page));
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            return Fail(error, query.lastError().text());
        int rows = 0;
        while (query.next()) {
            ++rows;
            lastId = query.value(0).toLongLong();
            lastStarted = query.value(1).toString();
            QString why;
            const auto record = RunRecord::FromJsonText(query.value(2).toString().toUtf8(), &why);
            if (!record)
                return Fail(error, QString("run %1 is damaged: %2").arg(lastId).arg(why));
            if (!visit(*record) || (left > 0 && --left == 0))
                return true;
        }
        if (rows < Page)
            return true;
        first = false;
    }
}

} // namespace Kalvex::History
