// kalvex-history as a script uses it: adding records, listing with
// filters, showing one, exporting JSON and CSV, and refusing wrong use.

#include "RunRecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Kalvex::History;

// Runs the command-line tool as a separate process against a temporary store. initTestCase adds
// three records that every later test reads.
class TestHistoryCli : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // The store path that Run passes with --store on every call.
    QString Store() const { return folder.filePath("history.sqlite"); }

    // Starts the tool from the test binary's own folder. Returns -1 if it does not finish within
    // 30 seconds, else its exit code. Output is read only when a buffer is given.
    int Run(const QStringList& arguments, QByteArray* out = nullptr, QByteArray* err = nullptr)
    {
        QProcess process;
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath("kalvex-history"),
                      QStringList{"--store", Store()} + arguments);
        if (!process.waitForFinished(30000))
            return -1;
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return process.exitCode();
    }

private slots:
    // Three records, cli-0 to cli-2, on consecutive days. cli-1 fails, and cli-2 alone has serial
    // 6000052. Their carriage positions are 12.5, 13.5 and 14.5 within limits 10 to 20. All are
    // written as JSON files and added in a single call.
    void initTestCase()
    {
        for (int i = 0; i < 3; ++i) {
            RunRecord record;
            record.uid = QString("cli-%1").arg(i);
            record.programVersion = "4.1.2.290";
            record.started = QDateTime(QDate(2026, 5, 1 + i), QTime(8, 0), Qt::UTC);
            record.ended = record.started.addSecs(60);
            record.suite = "Rolvo Tests";
            record.outcome = i == 1 ? "FAIL" : "PASS";
            record.instrument = {"Rolvo", "Rolvo", i == 2 ? "6000052" : "6000051", "", "2.14.0", {}};
            // The user text holds a comma and quotes, so it exercises CSV quoting and JSON
            // escaping.
            StepRecord step{"Chart inserted", "Successful", "user, \"quoted\"", "developer", {}};
            step.measurements.push_back({"carriage position", 12.5 + i, "mm", 10.0, 20.0, true, true, true});
            record.tests.push_back({"Chart sensor test", {AttemptRecord{{step}}}});
            QFile file(folder.filePath(record.uid + ".json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(record.ToJsonText());
        }
        QByteArray err;
        QCOMPARE(Run({"add", folder.filePath("cli-0.json"), folder.filePath("cli-1.json"), folder.filePath("cli-2.json")},
                     nullptr, &err),
                 0);
    }

    // The expected text need only appear somewhere in stdout and stderr combined. Usage errors
    // expect exit code 2, and bad data or an unknown run expect 3.
    void commands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("list newest first") << QStringList{"list"} << 0 << "\t6000052\tPASS";
        // A lowercase "fail" is expected to match the stored FAIL.
        QTest::newRow("list a serial") << QStringList{"list", "--serial", "6000051", "--outcome", "fail"} << 0
                                       << "\t6000051\tFAIL\tRolvo Tests";
        // Run 1 is expected to be cli-0, the first one added.
        QTest::newRow("show") << QStringList{"show", "1"} << 0 << "\"uid\": \"cli-0\"";
        // With limit 1 only the newest run, cli-2, is exported, so its position is 12.5 + 2 =
        // 14.5.
        QTest::newRow("csv row per measurement") << QStringList{"export", "--format", "csv", "--limit", "1"} << 0
                                          << "Chart sensor test,1,Chart inserted,Successful,carriage position,14.5,mm,10,20,yes";
        QTest::newRow("no such run") << QStringList{"show", "99"} << 3 << "there is no run 99";
        QTest::newRow("unknown verb") << QStringList{"drop"} << 2 << "usage:";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "kalvex-history --help";
        QTest::newRow("bad date") << QStringList{"list", "--from", "May 1"} << 2 << "--from May 1: not a date";
        // Any file that is not JSON serves here.
        QTest::newRow("not a record") << QStringList{"add", QFINDTESTDATA("CMakeLists.txt")} << 3 << "not JSON";
    }
    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QByteArray out, err;
        QCOMPARE(Run(arguments, &out, &err), exitCode);
        const QString all = QString::fromUtf8(out + err);
        QVERIFY2(all.contains(output), qPrintable(all));
    }

    // Without --store the tool reads the store the program writes to.
    void storeOfTheProgram_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<int>("runs");
        QTest::newRow("the setting") << Store() << QString() << 3;
        // The variable points at a store other than the one the setting names, and that store
        // holds no runs.
        QTest::newRow("the variable wins") << Store() << folder.filePath("other.sqlite") << 0;
        // A single space counts as no setting, so the default store under the fresh data home,
        // which is empty, is used.
        QTest::newRow("an empty setting: the default") << QString(" ") << QString() << 0;
    }
    // Each row gets its own config and data home, named after its data tag. The setting goes into
    // an INI file under that config home. KALVEX_HISTORY is removed from the inherited environment
    // unless the row sets it.
    void storeOfTheProgram()
    {
        QFETCH(QString, setting);
        QFETCH(QString, variable);
        QFETCH(int, runs);
        const QString home = folder.filePath(QTest::currentDataTag());
        QSettings(home + "/config/Ombrix/Kalvex.conf", QSettings::IniFormat).setValue("historyStore", setting);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", home + "/config");
        environment.insert("XDG_DATA_HOME", home + "/data");
        environment.remove("KALVEX_HISTORY");
        if (!variable.isEmpty())
            environment.insert("KALVEX_HISTORY", variable);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath("kalvex-history"), {"list"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput().trimmed();
        // Trimmed output with N + 1 lines has N newlines, so the expected counts allow one line
        // besides the runs.
        QCOMPARE(out.count('\n'), runs);
    }

    // The export is expected to be a JSON array with the newest run first, and each element must
    // read back as a valid record.
    void exportsEveryRecordAsJson()
    {
        QByteArray out;
        QCOMPARE(Run({"export", "--family", "Rolvo"}, &out), 0);
        const QJsonArray records = QJsonDocument::fromJson(out).array();
        QCOMPARE(records.size(), 3);
        QString error;
        const auto newest = RunRecord::FromJson(records[0].toObject(), &error);
        QVERIFY2(newest, qPrintable(error));
        QCOMPARE(newest->uid, QString("cli-2"));
        // The comma and quotes of the user text survive export and reading back.
        QCOMPARE(newest->tests[0].attempts[0].steps[0].userText, QString("user, \"quoted\""));
    }
};

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "tst_history_cli.moc"
