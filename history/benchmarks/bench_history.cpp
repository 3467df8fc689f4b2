// Figures of the history store on SQLite and (when KALVEX_TEST_POSTGRES
// names a server) PostgreSQL: the time a run's record adds to its end, and
// with a full store (KALVEX_BENCH_HISTORY_RUNS runs of 1,000 instruments,
// one of them with 1,000 runs; 10,000 by default so that the test run stays
// short, 100,000 for the figures of a support centre's store) the time to list one
// instrument's runs and to read a trend over 1,000 runs, and the memory an
// export of every run takes. Prints them; judges nothing.

#include "HistoryFiller.h"
#include "HistoryStore.h"
#include "../tests/StoreKinds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Kalvex::History;
using namespace Kalvex::History::Benchmark;

namespace {

long PeakKilobytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double MedianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

} // namespace

class BenchHistory : public QObject
{
    Q_OBJECT

private slots:
    void figures_data() { Kalvex::History::Testing::AddStoreKinds(); }
    void figures()
    {
        KALVEX_FRESH_STORE(fresh);
        HistoryStore store(fresh.location);
        QString error;
        QVERIFY2(store.Open(&error), qPrintable(error));
        const QDateTime origin(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

        std::vector<double> writes;
        for (int i = 0; i < 50; ++i) {
            const RunRecord record = TypicalRun(i, "write-test", origin.addSecs(i));
            QElapsedTimer timer;
            timer.start();
            QVERIFY2(store.Write(record, &error), qPrintable(error));
            writes.push_back(timer.nsecsElapsed() / 1e6);
        }
        qInfo("%s: writing one run's record (30 measurements): median %.2f ms, worst %.2f ms", qPrintable(kind),
              MedianMs(writes), *std::max_element(writes.begin(), writes.end()));

        const int runs = RunsToFill();
        QElapsedTimer fill;
        fill.start();
        QVERIFY2(Fill(store, runs, origin, &error), qPrintable(error));
        qInfo("%s: %d runs stored in %.1f s", qPrintable(kind), runs, fill.elapsed() / 1000.0);

        QElapsedTimer timer;
        timer.start();
        const auto listed = store.Runs({"1000500"}, &error);
        qInfo("%s: one instrument's runs (%d) listed in %.1f ms", qPrintable(kind), int(listed.size()),
              timer.nsecsElapsed() / 1e6);
        timer.restart();
        const auto trend = store.Trend(kLongHistorySerial, "value 3.2", &error);
        qInfo("%s: a trend over %d runs read in %.1f ms", qPrintable(kind), int(trend.size()),
              timer.nsecsElapsed() / 1e6);
        QCOMPARE(int(trend.size()), 1000);

        const long before = PeakKilobytes();
        int exported = 0;
        timer.restart();
        QVERIFY(store.ForEachRecord({}, [&exported](const RunRecord&) { return ++exported > 0; }, &error));
        qInfo("%s: export of %d runs in %.1f s, peak memory %+ld kB (before %ld kB)", qPrintable(kind), exported,
              timer.elapsed() / 1000.0, PeakKilobytes() - before, before);
    }
};

QTEST_GUILESS_MAIN(BenchHistory)
#include "bench_history.moc"
