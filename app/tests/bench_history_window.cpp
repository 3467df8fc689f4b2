// Figures of the History window over a full store (SQLite, the runs of
// 1,000 instruments as the history benchmark fills it; KALVEX_BENCH_HISTORY_RUNS,
// 100,000 for a support centre's figures): the time from opening the window
// to one instrument's runs listed, and to a trend over 1,000 runs drawn; and
// the time the main window's thread spends handing a record to the sender.
// Prints them; judges nothing.

#include "../../history/benchmarks/HistoryFiller.h"
#include "AppTestSupport.h"
#include "HistoryWindow.h"
#include "MainWindow.h"
#include "TrendChart.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Kalvex::History;
using namespace Kalvex::History::Benchmark;

// Fills one temporary store in initTestCase; the later slots all read that file.
class BenchHistoryWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // The same path that KeepHistoryIn puts in KALVEX_HISTORY, so the History windows and the main
    // window meet the filled store.
    QString location;

    // nsecsElapsed keeps fractions of a millisecond: 1,500,000 ns gives 1.5 ms where elapsed()
    // would give 1.
    static double Ms(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

    static bool WaitUntilSettled(HistoryWindow& window)
    {
        QSignalSpy answered(&window, &HistoryWindow::Answered);
        // Loops because Answered may come while work is still pending; false means one wait of 60
        // s passed without an answer.
        while (!window.Settled()) {
            if (!answered.wait(60000))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Qt's test mode moves standard locations to test folders, away from the person's own
        // settings and data.
        QStandardPaths::setTestModeEnabled(true);
        AppTest::KeepUpdateCheckLocal();
        AppTest::KeepHistoryIn(folder.path());
        location = folder.filePath("history.sqlite");
        HistoryStore store(location);
        QString error;
        QVERIFY2(store.Open(&error), qPrintable(error));
        QElapsedTimer fill;
        fill.start();
        QVERIFY2(Fill(store, RunsToFill(), QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC), &error),
                 qPrintable(error));
        qInfo("%d runs of 1,000 instruments stored in %.1f s", RunsToFill(), fill.elapsed() / 1000.0);
    }

    void opensAndListsOneInstrument()
    {
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            // A new window each round; round 0 is the one that opens the store.
            HistoryWindow window(location);
            window.show();
            // The spy exists before ShowInstrument, so an answer emitted at once is still counted.
            QSignalSpy answered(&window, &HistoryWindow::Answered);
            window.ShowInstrument("1000500");
            QVERIFY(answered.wait(60000));
            qInfo("History window opened, one instrument's runs (%d) listed: %.1f ms%s", window.ListedRuns(),
                  Ms(timer), round == 0 ? " (first: the store opens)" : "");
            // Lets remaining work finish before the window is destroyed at the end of the round.
            QVERIFY(WaitUntilSettled(window));
        }
    }

    void drawsATrendOverAThousandRuns()
    {
        HistoryWindow window(location);
        window.resize(1000, 700);
        window.show();
        window.ShowInstrument(kLongHistorySerial, "value 0.0");
        // One instrument is listed and settled first, so the timed part below covers only
        // switching the trend.
        QVERIFY(WaitUntilSettled(window));
        for (const char* measurement : {"value 3.2", "value 5.4", "value 1.1"}) {
            QElapsedTimer timer;
            timer.start();
            window.ShowTrend(measurement);
            QVERIFY(WaitUntilSettled(window));
            // Taken before the forced repaint, so the second figure adds the drawing; repaint
            // paints at once.
            const double answered = Ms(timer);
            window.Trend()->viewport()->repaint();
            qInfo("trend over %d runs: read and built %.1f ms, drawn %.1f ms", window.Trend()->PointCount(), answered,
                  Ms(timer));
            QCOMPARE(window.Trend()->PointCount(), 1000);
        }
    }

    void handsARecordToTheSender()
    {
        MainWindow window;
        std::vector<double> samples;
        for (int i = 0; i < 50; ++i) {
            const RunRecord record = TypicalRun(i, "handed-over", QDateTime::currentDateTimeUtc());
            QElapsedTimer timer;
            timer.start();
            // Only the call on this thread is timed; what the sender does afterwards is outside
            // the sample.
            window.KeepRecord(record);
            samples.push_back(Ms(timer));
        }
        // Sorted so size/2 is the median and back() the worst; of 50 samples the median is element
        // 25.
        std::sort(samples.begin(), samples.end());
        qInfo("a finished run's record handed to the sender on the window's thread: median %.3f ms, worst %.3f ms",
              samples[samples.size() / 2], samples.back());
    }
};

QTEST_MAIN(BenchHistoryWindow)
#include "bench_history_window.moc"
