#pragma once

// The store the history benchmarks measure: runs of the size a Tavio suite
// leaves, spread over 1,000 instruments as a support centre's store is.

#include "HistoryStore.h"

namespace Kalvex::History::Benchmark {

// A run of the size a Tavio suite leaves: six tests, thirty measurements.
inline RunRecord TypicalRun(int n, const QString& serial, const QDateTime& started)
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

// The instrument with 1,000 runs; the others have runs / 1,000 each.
inline const QString kLongHistorySerial = "1000000";

// The number of runs to fill: KALVEX_BENCH_HISTORY_RUNS, else 10,000 so
// that a test run stays short (100,000 for a support centre's figures).
inline int RunsToFill()
{
    return qEnvironmentVariableIsSet("KALVEX_BENCH_HISTORY_RUNS")
               ? qEnvironmentVariableIntValue("KALVEX_BENCH_HISTORY_RUNS")
               : 10000;
}

// Writes runs runs, a minute apart from origin: the first 1,000 of
// kLongHistorySerial, the rest spread over 999 more instruments
// ("1000001" to "1000999"), a thousand to a transaction.
inline bool Fill(HistoryStore& store, int runs, const QDateTime& origin, QString* error)
{
    std::vector<RunRecord> batch;
    for (int i = 0; i < runs; ++i) {
        const QString serial = i < 1000 ? kLongHistorySerial : QString::number(1000001 + i % 999);
        batch.push_back(TypicalRun(i, serial, origin.addSecs(60 * i)));
        if (batch.size() == 1000 || i == runs - 1) {
            if (!store.WriteAll(batch, error))
                return false;
            batch.clear();
        }
    }
    return true;
}

} // namespace Kalvex::History::Benchmark
