// The History window over a store of a few runs: the filters, a run opened
// as its report, and the trend of a measurement with its limit. Its
// pictures go to KALVEX_PICTURES when that is set.

#include "HistoryWindow.h"
#include "TrendChart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Kalvex::History;

class TestHistoryWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // One store file in the temporary folder, written once in initTestCase and read by every
    // window the tests open.
    QString Location() const { return folder.filePath("history.sqlite"); }

    // Saves a picture of the widget only when KALVEX_PICTURES names a folder; otherwise it does
    // nothing.
    static void Picture(QWidget* widget, const QString& name)
    {
        const QString to = qEnvironmentVariable("KALVEX_PICTURES");
        if (!to.isEmpty())
            widget->grab().save(QDir(to).filePath(name + ".png"));
    }

private slots:
    void initTestCase()
    {
        HistoryStore store(Location());
        QString error;
        // On failure, Open fills error, which QVERIFY2 prints.
        QVERIFY2(store.Open(&error), qPrintable(error));
        std::vector<RunRecord> records;
        // A lamp that weakens month by month until it fails.
        for (int month = 0; month < 10; ++month) {
            RunRecord record;
            record.uid = QString("lamp-%1").arg(month);
            record.programVersion = "4.1.2.290";
            record.station = "support-3";
            record.started = QDateTime(QDate(2026, 1 + month, 10), QTime(9, 30), Qt::UTC);
            record.ended = record.started.addSecs(95);
            record.suite = "Tavio Tests";
            // Intensity falls by 0.03 a month: month 8 gives 0.71 and passes, month 9 gives 0.68
            // and fails, so nine runs pass and one fails.
            const double intensity = 0.95 - 0.03 * month;
            const bool passed = intensity >= 0.7;
            record.outcome = passed ? "PASS" : "FAIL";
            record.instrument = {"Tavio", "Tavio", "1000231", "C", "1.4.2", {}};
            record.report = QString("Tavio Tests\n\nLamp test\n  Lamp intensity: %1\n").arg(passed ? "Successful" : "Fail");
            StepRecord step{"Lamp intensity", passed ? "Successful" : "Fail", "", "", {}};
            // The 0.7 here matches the threshold that decides passed above.
            step.measurements.push_back({"lamp intensity", intensity, "", 0.7, std::nullopt, true, true, passed});
            record.tests.push_back({"Lamp test", {AttemptRecord{{step}}}});
            records.push_back(record);
        }
        // A copy of the first run under another serial, family and outcome, so the store holds 11
        // runs: 10 for serial 1000231 and 1 for 1000777.
        RunRecord other = records.front();
        other.uid = "other";
        other.instrument.serial = "1000777";
        other.instrument.family = "Dialto";
        other.outcome = "ABORT";
        records.push_back(other);
        QVERIFY2(store.WriteAll(records, &error), qPrintable(error));
    }

    void listsFiltersAndOpens_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("runs");
        QTest::newRow("all") << "" << 11;
        QTest::newRow("one instrument") << "1000231" << 10;
        QTest::newRow("nobody") << "9999999" << 0;
        // Quotes in the serial are matched as plain text, so this row lists no run.
        QTest::newRow("quote in a serial") << "1' OR '1'='1" << 0;
    }
    void listsFiltersAndOpens()
    {
        QFETCH(QString, serial);
        QFETCH(int, runs);
        HistoryWindow window(Location());
        // Made before Search, because the answer comes later through Answered and could otherwise
        // be missed.
        QSignalSpy answered(&window, &HistoryWindow::Answered);
        window.findChild<QLineEdit*>("historySerial")->setText(serial);
        window.Search();
        QVERIFY(answered.wait(10000));
        QCOMPARE(window.ListedRuns(), runs);
        // OpenRun needs a listed run, so the rows that list nothing stop here.
        if (runs == 0)
            return;
        // Opening a run also answers through Answered, after which OpenReport holds the report
        // text written in initTestCase.
        window.OpenRun(0);
        QVERIFY(answered.wait(10000));
        QVERIFY2(window.OpenReport().startsWith("Tavio Tests"), qPrintable(window.OpenReport()));
    }

    void showsAFamilyOrAnInstrument_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("trend"); // the measurement plotted; empty: none
        QTest::addColumn<int>("points");
        QTest::newRow("a family of one instrument") << "Dialto" << "" << "" << 1 << "lamp intensity" << 1;
        QTest::newRow("a family nobody has") << "Rolvo" << "" << "" << 0 << "" << 0;
        QTest::newRow("an instrument") << "" << "1000231" << "" << 10 << "lamp intensity" << 10;
        QTest::newRow("its measurement") << "" << "1000231" << "lamp intensity" << 10 << "lamp intensity" << 10;
        // Asked for a measurement the runs lack, the window plots their first measurement instead.
        QTest::newRow("a measurement it lacks") << "" << "1000231" << "dark level" << 10 << "lamp intensity" << 10;
        QTest::newRow("one run") << "" << "1000777" << "" << 1 << "lamp intensity" << 1;
    }
    void showsAFamilyOrAnInstrument()
    {
        QFETCH(QString, family);
        QFETCH(QString, serial);
        QFETCH(QString, wanted);
        QFETCH(int, runs);
        QFETCH(QString, trend);
        QFETCH(int, points);
        HistoryWindow window(Location());
        QSignalSpy answered(&window, &HistoryWindow::Answered);
        if (family.isEmpty())
            window.ShowInstrument(serial, wanted);
        else
            window.ShowFamily(family);
        // One request can answer more than once, first the list and then the trend, so the test
        // waits on Answered until the window reports itself settled, with each wait limited to ten
        // seconds.
        while (!window.Settled())
            QVERIFY(answered.wait(10000));
        QCOMPARE(window.ListedRuns(), runs);
        QCOMPARE(window.findChild<QComboBox*>("historyMeasurement")->currentText(), trend);
        QCOMPARE(window.Trend()->PointCount(), points);
    }

    void plotsTheTrendOfOneInstrument()
    {
        HistoryWindow window(Location());
        window.resize(1000, 700);
        QSignalSpy answered(&window, &HistoryWindow::Answered);
        window.ShowInstrument("1000231");
        // The first answer is the list; the trend follows it, so its point count is polled rather
        // than read at once.
        QVERIFY(answered.wait(10000));
        // The list, then the trend of its first measurement.
        QTRY_COMPARE_WITH_TIMEOUT(window.Trend()->PointCount(), 10, 10000);
        QCOMPARE(window.findChild<QComboBox*>("historyMeasurement")->currentText(), QString("lamp intensity"));
        // Shown before the picture is taken; the picture is saved only when KALVEX_PICTURES is
        // set.
        window.show();
        Picture(&window, "history-trend");
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "tst_history_window.moc"
