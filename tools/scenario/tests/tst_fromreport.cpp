// from-report on reports as customers send them: either line end, German,
// cut or edited by hand, and input that is no usable report at all (exit 3,
// a message naming the reason, nothing written).

#include "ReportReader.h"

#include <QtTest>

using namespace Kalvex::Scenario;

namespace {

// Reads a saved report from the library folder fixed at build time; a missing file gives an empty
// array.
QByteArray Library(const QString& name)
{
    QFile file(QStringLiteral(KALVEX_SCENARIO_LIBRARY "/%1.expected").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The report with the first line that contains from, and every line after
// it up to the next blank line, left out.
QByteArray WithoutBlock(QByteArray report, const QByteArray& from)
{
    // begin is the start of the line holding from (lastIndexOf gives -1 on the first line, so
    // begin becomes 0).
    const qsizetype start = report.indexOf(from);
    const qsizetype begin = report.lastIndexOf('\n', start) + 1;
    // The removal runs through the first newline of the blank-line pair, so a blank line still
    // separates what comes before from what follows.
    const qsizetype end = report.indexOf("\n\n", start);
    return report.remove(begin, end + 1 - begin);
}

QByteArray Replaced(QByteArray report, const QByteArray& from, const QByteArray& to)
{
    // replace changes every occurrence, so "\n" to "\r\n" converts every line end.
    return report.replace(from, to);
}

// Runs the scenario player with these arguments; its exit code, or -1 when it did not finish.
int Player(const QStringList& arguments, QString* messages = nullptr)
{
    QProcess tool;
    tool.start(KALVEX_SCENARIO_PLAYER, arguments);
    // Three minutes of real time per player; a player still going then yields -1, which fails any
    // comparison instead of hanging the test.
    if (!tool.waitForFinished(180000))
        return -1;
    if (messages)
        *messages = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitCode();
}

// from-report on this report saved beside output, which receives the scenario.
int RunFromReport(const QByteArray& report, const QString& output, QString* messages)
{
    // The report is saved beside the output as customer.log, and from-report passes that file name
    // on to FromReport::Build.
    const QString input = QFileInfo(output).dir().filePath("customer.log");
    QFile file(input);
    // A failed or short write returns -1, which no row expects, so the row fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(report) != report.size())
        return -1;
    file.close();
    return Player({"from-report", input, "--out", output}, messages);
}

QByteArray Written(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class FromReportTest : public QObject
{
    Q_OBJECT

private slots:
    void inputs_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("exitCode");
        // In the scenario written (exit 0) or in the message (exit 3).
        QTest::addColumn<QString>("says");

        // Accepted rows look for a fragment of the written JSON scenario; doubling blank lines
        // must still leave the serial number read.
        const QByteArray weakLamp = Library("tavio-weak-lamp");
        QTest::newRow("as saved") << weakLamp << 0 << "\"weak lamp\"";
        QTest::newRow("Windows line ends") << Replaced(weakLamp, "\n", "\r\n") << 0 << "\"weak lamp\"";
        // Each call removes the first General Information block still there, so the two calls
        // remove two of them.
        QTest::newRow("no general information")
            << WithoutBlock(WithoutBlock(weakLamp, "General Information"), "General Information") << 0 << "\"weak lamp\"";
        QTest::newRow("extra blank lines") << Replaced(weakLamp, "\n\n", "\n\n\n\n") << 0 << "\"2040506\"";
        QTest::newRow("German") << Library("lamp-unplugged-during-pause-de") << 0 << "\"language\": \"de\"";
        QTest::newRow("a repeat answered yes") << Library("rolvo-repeat-chart") << 0 << "\"person\": \"yes\"";
        QTest::newRow("the screen type") << Library("lumeno-pass-crt") << 0 << "\"CRT\"";
        QTest::newRow("a Tavio on its Gantro") << Library("gantro-pass") << 0 << "\"table\": \"gantro\"";
        QTest::newRow("damaged stored data replayed") << Library("tavio-corrupted") << 0 << "\"storedData\"";

        // Refused rows need exit 3 and a message fragment; inputs also requires that no scenario
        // file is left behind.
        QTest::newRow("empty") << QByteArray() << 3 << "empty";
        QTest::newRow("blank") << QByteArray("\n  \r\n") << 3 << "empty";
        QTest::newRow("no report") << QByteArray("Dear support,\nmy Tavio is broken.\n") << 3 << "no report";
        // The length of 11 is given so that the three zero bytes stay in the array instead of
        // ending it.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << 3 << "no text";
        // Changing a single character of the device-data block must get the block refused, not
        // replayed.
        QTest::newRow("damaged device data")
            << Replaced(Library("tavio-pass"), "S2FsdmV4RGV2aWNlRGF0YQIAAQ", "S2FsdmV4RGV2aWNlRGF0YQIAAA") << 3
            << "device-data block is refused";
        QTest::newRow("device data cut off")
            << Replaced(Library("tavio-pass"), "<DEVICE_DATA_END", "<DEVICE_DATA_FINISH") << 3
            << "device-data block is refused";
        // The message must name the line of the unknown suite heading.
        QTest::newRow("unknown family")
            << Replaced(Library("rolvo-pass"), "Rolvo Tests", "Zentaro Tests") << 3 << "line 30: 'Zentaro Tests'";
    }

    void stepLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("detail");
        // Each line splits into name, result and detail; a line that is not a finished step keeps
        // its whole text as the name, with result and detail empty.
        QTest::newRow("passed") << "Button: Successful" << "Button" << "Successful" << "";
        QTest::newRow("failed with detail") << "Lamp test: Fail (minL=95.457)" << "Lamp test" << "Fail" << "(minL=95.457)";
        QTest::newRow("detail without a blank") << "Scan: FailInstrument moved too fast" << "Scan" << "Fail"
                                                << "Instrument moved too fast";
        // A colon inside the name must not end the name.
        QTest::newRow("name holding a colon") << "Restore file: 'a.dump': Fail (CRC mismatch)"
                                              << "Restore file: 'a.dump'" << "Fail" << "(CRC mismatch)";
        QTest::newRow("a value, no step") << "Serial number Tavio: 2040506" << "Serial number Tavio: 2040506" << ""
                                          << "";
        QTest::newRow("begun, never ended") << "Prepare Lumeno for emission measurement"
                                            << "Prepare Lumeno for emission measurement" << "" << "";
    }

    void stepLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QFETCH(QString, detail);
        // part is one section: a suite heading, a repeat line, a test heading, the indented line
        // under test and an ABORT closing. The text holds it twice, separated by lines of 26
        // asterisks.
        const QString part = "Tavio Tests\n\nRepeating test 2...\nButton Test\n  " + line + "\n\n*** ABORT ***\n";
        QString error;
        const auto report = ReadReport((part + "\n\n" + QString(26, '*') + "\n\n" + part + "\n" + QString(26, '*')).toUtf8(),
                                       &error);
        QVERIFY2(report, qPrintable(error));
        QCOMPARE(report->developer.suite, QString("Tavio Tests"));
        QCOMPARE(report->developer.repeats, 1);
        QCOMPARE(report->developer.closing, QString("ABORT"));
        QCOMPARE(report->developer.tests.size(), size_t(1));
        const ReportLine& read = report->developer.tests[0].lines.at(0);
        QCOMPARE(read.number, 16);
        QCOMPARE(read.name, name);
        QCOMPARE(read.result, result);
        QCOMPARE(read.detail, detail);
    }

    void inputs()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir folder;
        const QString output = folder.filePath("replay.json");
        QString messages;
        // RunFromReport gives -1 when the report cannot be saved or the player does not finish,
        // which fails this comparison.
        QCOMPARE(RunFromReport(report, output, &messages), exitCode);
        QFile written(output);
        if (exitCode != 0) {
            QVERIFY2(messages.contains(says), qPrintable(messages));
            QVERIFY2(!written.exists(), "a refused report must leave no scenario behind");
            return;
        }
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString scenario = QString::fromUtf8(written.readAll());
        // A failure shows the scenario and the player's messages together.
        QVERIFY2(scenario.contains(says), qPrintable(scenario + messages));
    }

    // A firmware line edited by hand reaches the scenario and the replayed
    // report; one the instrument could not report stays the bench's.
    void firmware_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("edited");
        QTest::addColumn<QString>("firmware"); // in the scenario; empty: none written
        QTest::newRow("Lumeno") << "lumeno-pass-lcd" << QByteArray("Firmware: 1.07") << QByteArray("Firmware: 1.09b")
                                << "1.09b";
        QTest::newRow("Gantro by its number") << "gantro-dirty-tile" << QByteArray("1.02 (258)")
                                              << QByteArray("1.03 (259)") << "1.03 (259)";
        // A version the table cannot report leaves "firmware" out of the scenario, and a message
        // says the bench's own is used.
        QTest::newRow("Gantro the table cannot report") << "gantro-dirty-tile" << QByteArray("1.02 (258)")
                                                        << QByteArray("1.2 (258)") << "";
    }

    void firmware()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, edited);
        QFETCH(QString, firmware);
        QTemporaryDir folder;
        const QString output = folder.filePath("replay.json");
        QString messages;
        // Every firmware row must be accepted with exit 0.
        QCOMPARE(RunFromReport(Replaced(Library(library), line, edited), output, &messages), 0);
        const QString scenario = QString::fromUtf8(Written(output));
        if (firmware.isEmpty()) {
            QVERIFY2(!scenario.contains("\"firmware\""), qPrintable(scenario));
            QVERIFY2(messages.contains("the bench's own"), qPrintable(messages));
            return;
        }
        QVERIFY2(scenario.contains(QString("\"firmware\": \"%1\"").arg(firmware)), qPrintable(scenario));
        const QString replayed = folder.filePath("replayed.log");
        // Only a finished player is required here, not a PASS; the edited firmware line must then
        // appear in the replayed report.
        QVERIFY(Player({"run", output, "--report", replayed}) >= 0);
        QVERIFY2(Written(replayed).contains(edited), Written(replayed).constData());
    }
};

QTEST_GUILESS_MAIN(FromReportTest)
#include "tst_fromreport.moc"
