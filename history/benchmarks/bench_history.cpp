// Figures of the history store on SQLite and (when KALVEX_TEST_POSTGRES
// names a server) PostgreSQL: the time a run's record adds to its end, and
// with a full store (KALVEX_BENCH_HISTORY_RUNS runs of 1,000 instruments,
// one of them with 1,000 runs; 10,000 by default so that the test run stays
// short, 100,000 for the figures of a support centre's store) the time to list one
// instrument's runs and to read a trend over 1,000 runs, and the memory an
// export of every run takes. Prints them; judges nothing.

#include "HistoryStore.h"
#include "../tests/StoreKinds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Kalvex::History;

namespace {

// A run of the size a Tavio suite leaves: six tests, thirty measurements.
RunRecord TypicalRun(int n, const QString& serial, const QDateTime& started)
{
    RunRecord record;
    record.uid = QString("bench-%1-%2").arg(serial).arg(n);
    record.programVersion = "4.1.2.290";
    record.station = "bench";
    record.login = "tech";
    record.started = started;
    record.ended = started.addSecs(120);
    record.suite = "Tavio Tests";
    record.outcome = n % 10 == 0 ? "FAIL" : "PASS";
    record.instrument = {"Tavio", "Tavio", serial, "C", "1.4.2", {{"Tavio", "4.8.1.102"}, {"Gantro", "2.3.0.57"}}};
    for (int t = 0; t < 6; ++t) {
        StepRecord step{QString("Step %1").arg(t), "Successful", "  Step: Successful", "  Step: Successful (42)", {}};
        for (int m = 0; m < 5; ++m)
            step.measurements.push_back({QString("value %1.%2").arg(t).arg(m), 0.5 + 0.001 * (n % 97), "", 0.1, 0.9,
                                         true, false, true});
        record.tests.push_back({QString("Test %1").arg(t), {AttemptRecord{{step}}}});
    }
    return record;
}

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

        const int runs = qEnvironmentVariableIsSet("KALVEX_BENCH_HISTORY_RUNS")
                             ? qEnvironmentVariableIntValue("KALVEX_BENCH_HISTORY_RUNS")
                             : 10000;
        QElapsedTimer fill;
        fill.start();
        std::vector<RunRecord> batch;
        for (int i = 0; i < runs; ++i) {
            // One instrument with 1,000 runs, the rest spread over 999.
            const QString serial = i < 1000 ? QString("1000000") : QString::number(1000001 + i % 999);
            batch.push_back(TypicalRun(i, serial, origin.addSecs(60 * i)));
            if (batch.size() == 1000 || i == runs - 1) {
                QVERIFY2(store.WriteAll(batch, &error), qPrintable(error));
                batch.clear();
            }
        }
        qInfo("%s: %d runs stored in %.1f s", qPrintable(kind), runs, fill.elapsed() / 1000.0);

        QElapsedTimer timer;
        timer.start();
        const auto listed = store.Runs({"1000500"}, &error);
        qInfo("%s: one instrument's runs (%d) listed in %.1f ms", qPrintable(kind), int(listed.size()),
              timer.nsecsElapsed() / 1e6);
        timer.restart();
        const auto trend = store.Trend("1000000", "value 3.2", &error);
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
