// The run record's JSON form, and the history store on SQLite and
// PostgreSQL: creating and reopening, filters, trends, export, refusals,
// two writers at once, and the queue that keeps records while the store
// is away.

#include "HistoryStore.h"
#include "RecordQueue.h"
#include "RecordSender.h"
#include "RunRecord.h"
#include "StoreKinds.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Kalvex::History;

namespace {

// Builds a record with one test, one attempt, one step and two measurements. The first has only a
// lower limit of 0.7 and passes when lamp >= 0.7. The second has only an exclusive upper limit of
// 0.5 with unit dE. The step result follows outcome: "FAIL" gives "Fail". Ended is always 90
// seconds after started.
RunRecord MakeRecord(const QString& uid, const QString& serial, const QDateTime& started,
                     const QString& outcome = "PASS", const QString& family = "Tavio", double lamp = 0.82)
{
    RunRecord record;
    record.uid = uid;
    record.programVersion = "4.1.2.290";
    record.station = "bench-7";
    record.login = "tech";
    record.started = started;
    record.ended = started.addSecs(90);
    record.suite = family + " Tests";
    record.outcome = outcome;
    record.instrument = {family, family, serial, "C", "1.4.2", {{"Tavio", "4.8.1.102"}}};
    StepRecord step{"Lamp intensity", outcome == "PASS" ? "Successful" : "Fail", "  Lamp intensity: Successful",
                    "  Lamp intensity: Successful (0.82)", {}};
    // With the default lamp of 0.82 the passed flag is true; a lamp of 0.6 would store it as
    // false, whatever the outcome argument says.
    step.measurements.push_back({"lamp intensity", lamp, "", 0.7, std::nullopt, true, true, lamp >= 0.7});
    step.measurements.push_back({"white dE", 0.31, "dE", std::nullopt, 0.5, true, false, true});
    // A single test named "Lamp test" with one attempt; tests that need more attempts copy this
    // one.
    record.tests.push_back({"Lamp test", {AttemptRecord{{step}}}});
    return record;
}

// A UTC time a whole number of days after a fixed base day, at the given hour. At(2) is two days
// after At(0), so the tests can order and filter runs by the day index alone.
QDateTime At(int day, int hour = 9)
{
    return QDateTime(QDate(2026, 3, 1).addDays(day), QTime(hour, 0), Qt::UTC);
}

// Runs statements on a store behind the program's back (a store of an older
// program, a damaged row); false at the first that fails.
bool RawExec(const QString& kind, const QString& location, const QStringList& statements)
{
    // A fixed connection name works because the connection is removed before returning, so the
    // next call can add it again.
    const QString name = "kalvex-test-raw";
    bool done = true;
    {
        // The handle lives only inside this block, so no copy of it is left when removeDatabase
        // runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(kind == "sqlite" ? "QSQLITE" : "QPSQL", name);
        if (kind == "sqlite")
            db.setDatabaseName(location);
        else
            Testing::Configure(db, location);
        // When open fails, done is false and the loop below runs none of the statements.
        done = db.open();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            // After the first failure, later statements are skipped but still walked over, so only
            // the first error is logged.
            if (done && !query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                done = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Logs the error and returns null when Open fails, so every caller checks the pointer before using
// it.
std::unique_ptr<HistoryStore> Opened(const QString& location)
{
    auto store = std::make_unique<HistoryStore>(location);
    QString error;
    if (!store->Open(&error)) {
        qWarning() << error;
        return nullptr;
    }
    return store;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // The only attempt is duplicated, so there are two attempts with two measurements each.
    // AllMeasurements over the read-back record must therefore give 4, and the two JSON objects
    // must match field for field.
    void recordRoundTrip()
    {
        RunRecord record = MakeRecord("r-1", "1000231", At(0), "FAIL");
        record.tests[0].attempts.push_back(record.tests[0].attempts[0]);
        QString error;
        const auto back = RunRecord::FromJsonText(record.ToJsonText(), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->ToJson(), record.ToJson());
        QCOMPARE(back->AllMeasurements().size(), size_t(4));
    }

    // An instrument's NaN or infinite value keeps the record readable and
    // storable; it is no point of a trend.
    void nonFiniteValuesSurvive_data() { Testing::AddStoreKinds(); }
    void nonFiniteValuesSurvive()
    {
        KALVEX_FRESH_STORE(fresh);
        RunRecord record = MakeRecord("nan-1", "N1", At(0), "FAIL");
        // NaN goes into lamp intensity and minus infinity into white dE, so both kinds of
        // non-finite value pass through the JSON text.
        record.tests[0].attempts[0].steps[0].measurements[0].value = std::numeric_limits<double>::quiet_NaN();
        record.tests[0].attempts[0].steps[0].measurements[1].value = -std::numeric_limits<double>::infinity();
        QString error;
        const auto back = RunRecord::FromJsonText(record.ToJsonText(), &error);
        QVERIFY2(back, qPrintable(error));
        // NaN compares unequal to itself, so isnan is checked here instead of QCOMPARE.
        QVERIFY(std::isnan(back->tests[0].attempts[0].steps[0].measurements[0].value));
        QCOMPARE(back->tests[0].attempts[0].steps[0].measurements[1].value, -std::numeric_limits<double>::infinity());
        auto store = Opened(fresh.location);
        QVERIFY(store);
        QVERIFY2(store->Write(record, &error), qPrintable(error));
        // Only one run is stored. Its only lamp value is NaN, so the trend below has no points at
        // all.
        QCOMPARE(int(store->Runs({"N1"}, &error).size()), 1);
        QVERIFY(store->Trend("N1", "lamp intensity", &error).empty());
    }

    // Each row starts from a valid record's JSON and changes one key through `with`. An undefined
    // value removes the key; any other value overwrites it. The expected error needs to be only a
    // substring of the reason that reading gives.
    void badRecords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QJsonObject good = MakeRecord("r-1", "1", At(0)).ToJson();
        auto with = [&good](const QString& key, const QJsonValue& value) {
            QJsonObject changed = good;
            if (value.isUndefined())
                changed.remove(key);
            else
                changed[key] = value;
            return QJsonDocument(changed).toJson();
        };
        QTest::newRow("empty") << QByteArray() << "not JSON";
        QTest::newRow("a list") << QByteArray("[1]") << "not a run record";
        QTest::newRow("newer format") << with("format", 2) << "format: 2 is newer than this program reads (1)";
        QTest::newRow("no format") << with("format", QJsonValue::Undefined) << "format: missing";
        QTest::newRow("no uid") << with("uid", QJsonValue::Undefined) << "uid: missing";
        QTest::newRow("local time") << with("started", "2026-03-01T09:00:00") << "started: not a UTC time";
        QByteArray valueText = QJsonDocument(good).toJson(QJsonDocument::Compact);
        // The compact text must hold the white dE value literally, or the replace below would
        // change nothing and the row would test a valid record.
        QVERIFY(valueText.contains("\"value\":0.31"));
        valueText.replace("\"value\":0.31", "\"value\":\"high\"");
        // The error path follows the nesting down to measurement index 1, the white dE entry.
        QTest::newRow("value not a number") << valueText
                                           << "tests[0].attempts[0].steps[0].measurements[1].value: not a number";
    }
    // Reading must fail, and the reason must name the field, so that a record rejected for the
    // wrong reason does not pass.
    void badRecords()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!RunRecord::FromJsonText(text, &why));
        QVERIFY2(why.contains(error), qPrintable(why));
    }

    void storeKeepsRunsAndTrends_data() { Testing::AddStoreKinds(); }
    void storeKeepsRunsAndTrends()
    {
        KALVEX_FRESH_STORE(fresh);
        // Texts from instruments and people are data, whatever they hold.
        const QString hostile = "7'); DROP TABLE runs; --";
        {
            auto store = Opened(fresh.location);
            QVERIFY(store);
            QString error;
            // A store created from nothing starts at the program's current schema version.
            QCOMPARE(store->StoredSchemaVersion(&error), HistoryStore::SchemaVersion);
            for (int day = 0; day < 3; ++day)
                QVERIFY2(store->Write(MakeRecord(QString("r-%1").arg(day), hostile, At(day), "PASS", "Tavio", 0.9 - day * 0.1), &error),
                         qPrintable(error));
            // A record delivered twice is kept once.
            QVERIFY(store->Write(MakeRecord("r-0", hostile, At(0)), &error));
        }
        auto store = Opened(fresh.location); // reopened: nothing to migrate
        QVERIFY(store);
        QString error;
        const auto runs = store->Runs({hostile}, &error);
        // Three runs, not four: the second write of r-0 added nothing.
        QCOMPARE(runs.size(), size_t(3));
        QCOMPARE(runs[0].started, At(2)); // newest first
        QCOMPARE(runs[0].serial, hostile);
        // runs[2] is the oldest, day 0. Its record must equal the first write with lamp 0.9, not
        // the repeat that used the default 0.82. So the first copy delivered is the one kept.
        const auto record = store->Record(runs[2].id, &error);
        QVERIFY2(record, qPrintable(error));
        QCOMPARE(record->ToJson(), MakeRecord("r-0", hostile, At(0), "PASS", "Tavio", 0.9).ToJson());

        QCOMPARE(store->MeasurementNames(hostile, &error), (QStringList{"lamp intensity", "white dE"}));
        const auto trend = store->Trend(hostile, "lamp intensity", &error);
        QCOMPARE(trend.size(), size_t(3));
        QCOMPARE(trend[0].started, At(0)); // oldest first
        // trend[2] is day 2. QCOMPARE on doubles is fuzzy, so 0.9 - 2 * 0.1 matches 0.7.
        QCOMPARE(trend[2].measurement.value, 0.7);
        QCOMPARE(trend[2].measurement.low, std::optional<double>(0.7));
        QVERIFY(!trend[2].measurement.high);
        const auto dE = store->Trend(hostile, "white dE", &error);
        QCOMPARE(dE[0].measurement.high, std::optional<double>(0.5));
        QVERIFY(!dE[0].measurement.highInclusive);
        QCOMPARE(dE[0].measurement.unit, QString("dE"));
    }

    void filters_data() { Testing::AddStoreKinds(); }
    // Six runs: serial A1 in one family and B2 in another, each with PASS, FAIL and ABORT. They
    // fall on days 0 to 5 in that order, so A1 holds days 0–2 and B2 days 3–5.
    void filters()
    {
        KALVEX_FRESH_STORE(fresh);
        auto store = Opened(fresh.location);
        QVERIFY(store);
        QString error;
        int n = 0;
        for (const QString& serial : {"A1", "B2"}) {
            for (const QString& outcome : {"PASS", "FAIL", "ABORT"}) {
                const QString family = serial == "A1" ? "Tavio" : "Dialto";
                QVERIFY(store->Write(MakeRecord(QString("f-%1").arg(n), serial, At(n), outcome, family), &error));
                ++n;
            }
        }
        // The cases fill RunFilter positionally: serial, family, outcome, first day, last day,
        // limit. For example, days 2 to 3 hold two runs, day 5 onward one, FAIL one per serial,
        // and a limit of 4 cuts six runs to four.
        const struct
        {
            RunFilter filter;
            int count;
        } cases[] = {
            {{}, 6},
            {{"A1"}, 3},
            {{"", "Dialto"}, 3},
            {{"", "", "FAIL"}, 2},
            {{"B2", "", "ABORT"}, 1},
            {{"", "", "", At(2).date(), At(3).date()}, 2}, // both days included
            {{"", "", "", At(5).date()}, 1},
            {{"", "", "", QDate(), QDate(), 4}, 4},
            {{"nobody"}, 0},
        };
        for (const auto& c : cases)
            QCOMPARE(int(store->Runs(c.filter, &error).size()), c.count);
    }

    // A store of the first schema (runs and measurements, no test results)
    // is migrated on opening: its runs' tests are read from their stored
    // records, a record that cannot be read keeps its run.
    void migratesTheFirstSchema_data() { Testing::AddStoreKinds(); }
    void migratesTheFirstSchema()
    {
        KALVEX_FRESH_STORE(fresh);
        QString error;
        {
            auto store = Opened(fresh.location);
            QVERIFY(store);
            // Version 2 is the current schema, so the store is first written as the current
            // program would write it.
            QCOMPARE(store->StoredSchemaVersion(&error), 2);
            // m-1 is the only failing run.
            for (int i = 0; i < 3; ++i)
                QVERIFY(store->Write(MakeRecord(QString("m-%1").arg(i), "A1", At(i), i == 1 ? "FAIL" : "PASS"), &error));
        }
        // Turns the store back into a first-schema store: the tests table is dropped, the version
        // is set to 1, and m-2's stored record is made unreadable.
        QVERIFY(RawExec(kind, fresh.location,
                        {"DROP TABLE tests", "UPDATE kalvex_schema SET version = 1",
                         "UPDATE runs SET record = 'not json' WHERE uid = 'm-2'"}));
        auto store = Opened(fresh.location);
        QVERIFY(store);
        QCOMPARE(store->StoredSchemaVersion(&error), 2);
        // All three runs survive the migration, m-2 included, even though its record could not be
        // read.
        QCOMPARE(int(store->Runs({}, &error).size()), 3);
        RunFilter failedLamp;
        failedLamp.failedTest = "Lamp test";
        const auto failed = store->Runs(failedLamp, &error);
        // Only m-1 failed, so the failed-test filter finds exactly that run, on day 1.
        QCOMPARE(int(failed.size()), 1);
        QCOMPARE(failed[0].started, At(1));
        // Records written after the migration are searchable at once.
        QVERIFY(store->Write(MakeRecord("m-3", "B2", At(3), "FAIL"), &error));
        // m-3 fails the same test, so the count rises from one to two.
        QCOMPARE(int(store->Runs(failedLamp, &error).size()), 2);
        failedLamp.failedTest = "Emission test";
        // No record has a test of that name, so the filter returns nothing.
        QCOMPARE(int(store->Runs(failedLamp, &error).size()), 0);
    }

    void refusesWhatItCannotUse_data() { Testing::AddStoreKinds(); }
    void refusesWhatItCannotUse()
    {
        KALVEX_FRESH_STORE(fresh);
        {
            auto store = Opened(fresh.location);
            QVERIFY(store);
        }
        // A store that a newer program has migrated is left alone.
        QVERIFY(RawExec(kind, fresh.location, {"UPDATE kalvex_schema SET version = 9"}));
        HistoryStore newer(fresh.location);
        QString error;
        QVERIFY(!newer.Open(&error));
        QVERIFY2(error.contains("newer than this program's (version 2)"), qPrintable(error));
        // After a refused Open, Write fails too, so the store is not touched.
        QVERIFY(!newer.Write(MakeRecord("x", "1", At(0)), &error));
    }

    void refusesForeignFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("text file") << QByteArray("serial;outcome\n1;PASS\n") << "file is not a database";
        QTest::newRow("another program's database") << QByteArray("other") << "holds other tables";
    }
    // "other" is a marker, not file content. For that row, a real SQLite file with an unrelated
    // table is made. The other row writes its bytes as a plain file.
    void refusesForeignFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const QString path = folder.filePath("history.sqlite");
        if (content == "other") {
            {
                // The connection lives only in the inner block, so removeDatabase finds no handle
                // still in use.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec("CREATE TABLE customers (name TEXT)"));
            }
            QSqlDatabase::removeDatabase("other");
        } else {
            // The QFile is closed when the else block ends, so the bytes are on disk before
            // HistoryStore opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        HistoryStore store(path);
        QString why;
        QVERIFY(!store.Open(&why));
        QVERIFY2(why.contains(error), qPrintable(why));
    }

    void twoWritersAtOnce_data() { Testing::AddStoreKinds(); }
    void twoWritersAtOnce()
    {
        KALVEX_FRESH_STORE(fresh);
        { QVERIFY(Opened(fresh.location)); }
        constexpr int each = 40;
        // Atomic because both threads increment it.
        std::atomic<int> failures{0};
        auto writer = [&](const QString& station) {
            // Each thread builds its own HistoryStore. station is copied because the outer
            // lambda's parameter is gone once the thread runs; the rest is captured by reference
            // and outlives both threads.
            return QThread::create([&, station] {
                HistoryStore store(fresh.location);
                QString error;
                if (!store.Open(&error)) {
                    qWarning() << error;
                    // A failed Open counts as all 40 of that thread's writes failing.
                    failures += each;
                    return;
                }
                for (int i = 0; i < each; ++i) {
                    // The uids are "one-0" to "one-39" and "two-0" to "two-39", and the serial is
                    // the station, so each serial gets exactly 40 runs.
                    if (!store.Write(MakeRecord(station + QString::number(i), station, At(i)), &error)) {
                        qWarning() << error;
                        ++failures;
                    }
                }
            });
        };
        std::unique_ptr<QThread> first(writer("one-")), second(writer("two-"));
        first->start();
        second->start();
        QVERIFY(first->wait(60000) && second->wait(60000));
        QCOMPARE(failures.load(), 0);
        auto store = Opened(fresh.location);
        QString error;
        // 2 * 40 = 80 runs: no write from either thread was lost.
        QCOMPARE(int(store->Runs({}, &error).size()), 2 * each);
        QCOMPARE(int(store->Trend("two-", "lamp intensity", &error).size()), each);
    }

    void exportStreamsEveryRecord_data() { Testing::AddStoreKinds(); }
    void exportStreamsEveryRecord()
    {
        KALVEX_FRESH_STORE(fresh);
        auto store = Opened(fresh.location);
        QVERIFY(store);
        QString error;
        // More than a page, and two runs at the same moment across a page's end.
        constexpr int count = 450;
        for (int i = 0; i < count; ++i)
            QVERIFY(store->Write(MakeRecord(QString("e-%1").arg(i), "S", At(i / 2)), &error));
        QStringList seen;
        // Later than any run's start, so the first record always passes the order check.
        QDateTime last = At(10000);
        QVERIFY(store->ForEachRecord({}, [&](const RunRecord& r) {
            seen << r.uid;
            const bool ordered = r.started <= last;
            last = r.started;
            // The callback reports whether started did not increase from the previous record, that
            // is, newest first.
            return ordered;
        }, &error));
        QCOMPARE(seen.size(), count);
        // As many distinct uids as records: no record came twice across a page boundary.
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), count);
        int limited = 0;
        // ++limited returns a nonzero int, which converts to true on every call, so only the limit
        // of 250 stops the walk.
        QVERIFY(store->ForEachRecord({"", "", "", QDate(), QDate(), 250}, [&](const RunRecord&) { return ++limited; }, &error));
        QCOMPARE(limited, 250);
    }

    void queueKeepsRecordsWhileTheStoreIsAway()
    {
        QTemporaryDir folder;
        RecordQueue queue(folder.filePath("queue"));
        QString error;
        for (int i = 0; i < 3; ++i)
            QVERIFY(queue.Add(MakeRecord(QString("q-%1").arg(i), "Q", At(i)), &error));
        // The name sorts among the queue's own file names, and the content is JSON cut off
        // mid-object.
        QFile junk(folder.filePath("queue/20260301T000000000-junk.json"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("{\"format\": 1, \"uid\": ");
        junk.close();
        // Three queued records plus the junk file.
        QCOMPARE(queue.Count(), 4);

        // A store that is not there: nothing leaves the queue.
        HistoryStore away("/proc/kalvex-no-such-place/history.sqlite");
        QVERIFY(!away.Open(&error));
        RecordQueue::Delivery none = queue.DeliverTo(away);
        QCOMPARE(none.stored, 0);
        QCOMPARE(queue.Count(), 3); // the junk set aside, the records kept
        QCOMPARE(none.setAside.size(), 1);
        QVERIFY(QFile::exists(folder.filePath("queue/rejected/20260301T000000000-junk.json")));

        auto store = Opened(folder.filePath("history.sqlite"));
        // q-1 is already in the store. The delivery below still counts it as stored and takes it
        // out of the queue.
        QVERIFY(store->Write(MakeRecord("q-1", "Q", At(1)), &error)); // got through once before
        const RecordQueue::Delivery delivery = queue.DeliverTo(*store);
        // All three delivered, q-1 included, and none left.
        QCOMPARE(delivery.stored, 3);
        QCOMPARE(delivery.left, 0);
        QCOMPARE(queue.Count(), 0);
        QCOMPARE(int(store->Runs({"Q"}, &error).size()), 3);
    }

    // Records sent while the store is away wait, and go with the first one
    // sent when it is back; a sender that ends takes none with it.
    void senderKeepsRecordsUntilTheStoreIsBack()
    {
        QTemporaryDir folder;
        const QString queue = folder.filePath("queue");
        {
            RecordSender away("/proc/kalvex-no-such-place/history.sqlite", queue);
            QSignalSpy delivered(&away, &RecordSender::Delivered);
            away.Send(MakeRecord("s-1", "S", At(1)));
            away.Send(MakeRecord("s-2", "S", At(2)));
            QVERIFY(delivered.wait(10000));
            // The first argument of Delivered is the number stored: 0 while the store is away.
            QCOMPARE(delivered.first().at(0).toInt(), 0);
        }
        // Both records are still queued after the sender is destroyed.
        QCOMPARE(RecordQueue(queue).Count(), 2);
        const QString location = folder.filePath("history.sqlite");
        {
            RecordSender back(location, queue);
            QSignalSpy delivered(&back, &RecordSender::Delivered);
            back.Send(MakeRecord("s-3", "S", At(3)));
            QVERIFY(delivered.wait(10000));
            // s-1 and s-2 from the queue plus s-3 give 3 stored, and none are left.
            QCOMPARE(delivered.first().at(0).toInt(), 3);
            QCOMPARE(delivered.first().at(1).toInt(), 0);
        }
        QCOMPARE(RecordQueue(queue).Count(), 0);
        auto store = Opened(location);
        QString error;
        QCOMPARE(int(store->Runs({"S"}, &error).size()), 3);
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
