// The bench's ledger of the program's library calls: which calls count as
// using an instrument, when, and which calls a Stop has to wait for.

#include "CallLedger.h"
#include "Clock.h"

#include <QtTest>

#include <optional>
#include <thread>

using Kalvex::Bench::CallLedger;

class CallLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    // Clearing the shared ledger before each row keeps uses and watches from one row out of the
    // next.
    void init() { CallLedger::Instance().Clear(); }

    // Each row says whether "tavio" is addressed inside a Call, whether that Call is a letting-go
    // one, and whether the ledger should then hold a time for it.
    void countsTheProgramsUse_data()
    {
        QTest::addColumn<bool>("insideACall");
        QTest::addColumn<bool>("lettingGo");
        QTest::addColumn<bool>("counted");
        QTest::newRow("a call using it") << true << false << true;
        QTest::newRow("a call closing it") << true << true << false;
        QTest::newRow("the bench's own thread, outside any call") << false << false << false;
    }

    void countsTheProgramsUse()
    {
        QFETCH(bool, insideACall);
        QFETCH(bool, lettingGo);
        QFETCH(bool, counted);
        CallLedger& ledger = CallLedger::Instance();
        if (insideACall) {
            // The Call lives only to the end of this block, so the Addressed below happens during
            // it.
            const CallLedger::Call call("Tavio", lettingGo ? CallLedger::Call::LettingGo : CallLedger::Call::Using);
            ledger.Addressed("tavio");
        } else {
            ledger.Addressed("tavio");
        }
        // LastCallMs answers -1 for an id with no counted use, as the "gantro" check shows, so any
        // value of 0 or more means the use was counted.
        QCOMPARE(ledger.LastCallMs("tavio") >= 0, counted);
        QCOMPARE(ledger.LastCallMs("gantro"), qint64(-1));
    }

    // The time recorded when Addressed runs is moved on when the Call ends: after a 50 ms sleep
    // inside the call, the later reading must be at least 50 ms past the first.
    void aCallCountsAtItsReturn()
    {
        CallLedger& ledger = CallLedger::Instance();
        qint64 addressedAt = 0;
        {
            const CallLedger::Call call("Gantro");
            ledger.Addressed("gantro");
            addressedAt = ledger.LastCallMs("gantro");
            Kalvex::Clock::Sleep(50);
        }
        QVERIFY(ledger.LastCallMs("gantro") >= addressedAt + 50);
    }

    // With nothing running, WatchRunning finds 0 calls and the watched return time reads 0. While
    // a watched call runs it reads -1, and once that call ends it holds the real time of its
    // return.
    void stopWaitsOnlyForTheCallsRunningThen()
    {
        CallLedger& ledger = CallLedger::Instance();
        QCOMPARE(ledger.WatchRunning(), 0);
        QCOMPARE(ledger.WatchedReturnedRealMs(), qint64(0));

        // An optional holds the Call so that it can be ended at a chosen point with reset(),
        // without closing a scope.
        std::optional<CallLedger::Call> running;
        running.emplace("Dialto");
        QCOMPARE(ledger.Running(), QStringList{"Dialto"});
        QCOMPARE(ledger.WatchRunning(), 1);
        // A call that starts after the watch is not waited for.
        std::thread([] { const CallLedger::Call later("Vornic"); }).join();
        // The time is still -1 because Dialto has not returned. Vornic's return does not count,
        // since Vornic was not running when the watch began.
        QCOMPARE(ledger.WatchedReturnedRealMs(), qint64(-1));
        // This is taken before the watched call ends, so the recorded return time cannot be
        // earlier than it.
        const qint64 before = CallLedger::RealMs();
        running.reset();
        QVERIFY(ledger.WatchedReturnedRealMs() >= before);
        QVERIFY(ledger.Running().isEmpty());
    }
};

QTEST_GUILESS_MAIN(CallLedgerTest)
#include "tst_callledger.moc"
