#pragma once

// The stores a history test runs against: always a fresh SQLite file, and a
// fresh database on the PostgreSQL server that KALVEX_TEST_POSTGRES names
// (scripts/test starts one). With KALVEX_TEST_POSTGRES_REQUIRED=1 (CI) a
// missing server fails the test instead of skipping its rows.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace Kalvex::History::Testing {

inline QString PostgresServer()
{
    return qEnvironmentVariable("KALVEX_TEST_POSTGRES");
}

// Points a raw connection at a key=value connection string (the tests' own
// access to a store, beside the program's).
inline void Configure(QSqlDatabase& db, const QString& keywords)
{
    for (const QString& pair : keywords.split(' ', Qt::SkipEmptyParts)) {
        const QString key = pair.section('=', 0, 0), value = pair.section('=', 1);
        if (key == "host")
            db.setHostName(value);
        else if (key == "port")
            db.setPort(value.toInt());
        else if (key == "user")
            db.setUserName(value);
        else if (key == "dbname")
            db.setDatabaseName(value);
    }
}

inline void AddStoreKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgresql") << "postgresql";
}

// A new, empty store of the kind, kept for the fixture's life.
class FreshStore
{
public:
    explicit FreshStore(const QString& kind)
    {
        if (kind == "sqlite") {
            location = folder.filePath("history.sqlite");
            return;
        }
        if (PostgresServer().isEmpty()) {
            skipReason = qEnvironmentVariable("KALVEX_TEST_POSTGRES_REQUIRED") == "1"
                             ? QString()
                             : QString("no PostgreSQL server (KALVEX_TEST_POSTGRES)");
            failed = skipReason.isEmpty();
            return;
        }
        static std::atomic<int> counter{0};
        database = QString("kalvex_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        Admin([this](QSqlQuery& query) {
            return query.exec("CREATE DATABASE " + database);
        });
        location = PostgresServer() + " dbname=" + database;
    }
    ~FreshStore()
    {
        if (!database.isEmpty())
            Admin([this](QSqlQuery& query) { return query.exec("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)"); });
    }

    QString location;
    QString skipReason;  // the row is skipped when set
    bool failed = false; // a server was required and is missing

private:
    template <class F>
    void Admin(F work)
    {
        const QString name = "kalvex-test-admin";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
            Configure(db, PostgresServer());
            if (!db.open()) {
                qWarning() << "cannot reach the test server:" << db.lastError().text();
                failed = true;
            } else {
                QSqlQuery query(db);
                if (!work(query)) {
                    qWarning() << "test server:" << query.lastError().text();
                    failed = true;
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir folder;
    QString database;
};

} // namespace Kalvex::History::Testing

// Opens the row's fresh store, or skips or fails the row.
#define KALVEX_FRESH_STORE(fresh)                                                                                      \
    QFETCH(QString, kind);                                                                                             \
    Kalvex::History::Testing::FreshStore fresh(kind);                                                                  \
    if (!fresh.skipReason.isEmpty())                                                                                   \
        QSKIP(qPrintable(fresh.skipReason));                                                                           \
    QVERIFY2(!fresh.failed, "the PostgreSQL test server is required and cannot be reached")
