// The fault sweep's verdict on one replay: what the run left behind, and
// whether it lied about it.

#include "Sweep.h"
#include "SweepVerdict.h"

#include <QtTest>

using namespace Kalvex::Scenario;

namespace {

// Builds the facts for a replay that injected inject and exited with exitCode. The action happens
// at the injection's moment, and the run ends 1000 ms later in clock time and 100 ms later in real
// time (10000 to 10100). Each caller passes text that Injection::Parse accepts.
ReplayFacts Replay(const QString& inject, int exitCode)
{
    ReplayFacts facts;
    facts.injection = *Injection::Parse(inject, nullptr);
    facts.exitCode = exitCode;
    facts.actionDone = true;
    facts.actionClockMs = facts.injection.atClockMs;
    facts.endClockMs = facts.actionClockMs + 1000;
    facts.actionRealMs = 10000;
    facts.endRealMs = 10100;
    return facts;
}

} // namespace

// Q_DECLARE_METATYPE lets ReplayFacts be used as a QTest data column.
Q_DECLARE_METATYPE(Kalvex::Scenario::ReplayFacts)

class SweepVerdictTest : public QObject
{
    Q_OBJECT

private slots:
    // From these rows, exit code 0 reads as PASS, 1 as FAIL and 2 as ABORT. Code 3 reads as
    // waiting for the person when a dialog is left, or as unrunnable when there is a message. Code
    // 4 reads as the time limit unless a dialog is standing.
    void judgesAReplay_data()
    {
        QTest::addColumn<ReplayFacts>("facts");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QString>("reason");

        // Stop at 5000 ms answered 100 ms later in real time is neither flagged nor given a
        // reason.
        QTest::newRow("stop ends it at once") << Replay("stop@5000", 2) << "ABORT" << false << "";
        ReplayFacts slowClock = Replay("stop@5000", 2);
        // In clock time the run ends 3000 ms after Stop, and 2000 ms of that is library calls,
        // leaving 1000 ms outside them. That is only noted in the reason, not flagged.
        slowClock.endClockMs = slowClock.actionClockMs + 3000;
        slowClock.callsReturnedClockMs = slowClock.actionClockMs + 2000;
        QTest::newRow("stop slow in clock time is noted")
            << slowClock << "ABORT" << false << "at real speed ABORT would come 1000 ms after Stop outside library calls";
        ReplayFacts late = Replay("stop@5000", 2);
        // 501 ms of real time between Stop and the end is flagged.
        late.endRealMs = late.actionRealMs + 501;
        QTest::newRow("stop answered late") << late << "ABORT" << true << "ABORT came 501 ms after Stop";
        ReplayFacts afterCall = late;
        // A call already running at Stop returned 400 ms after it, and only the 101 ms after that
        // counts, so the row is not flagged.
        afterCall.callsReturnedRealMs = late.actionRealMs + 400;
        QTest::newRow("stop answered soon after the running call")
            << afterCall << "ABORT" << false << "";
        ReplayFacts homeAfterStop = late;
        homeAfterStop.endRealMs = late.actionRealMs + 3000;
        // Of the 3000 ms after Stop, 2600 ms were spent in calls, leaving 400 ms, which is not
        // flagged.
        homeAfterStop.callsBusyRealMs = 2600;
        QTest::newRow("stop, then calls the run makes before closing")
            << homeAfterStop << "ABORT" << false << "";
        ReplayFacts slowBetweenCalls = homeAfterStop;
        // With only 2400 ms in calls, 3000 − 2400 = 600 ms remain outside them, which is flagged
        // and reported.
        slowBetweenCalls.callsBusyRealMs = 2400;
        QTest::newRow("stop, calls, and too long besides")
            << slowBetweenCalls << "ABORT" << true << "ABORT came 600 ms after Stop outside library calls";
        ReplayFacts stillRunning = late;
        // -1 means the running call never returned, so all 501 ms count against the run.
        stillRunning.callsReturnedRealMs = -1;
        QTest::newRow("stop late, a call still running") << stillRunning << "ABORT" << true << "ABORT came 501 ms";
        QTest::newRow("stop ends it FAIL") << Replay("stop@5000", 1) << "FAIL" << true << "Stop ended it FAIL";
        QTest::newRow("stop ends it PASS") << Replay("stop@5000", 0) << "PASS" << true << "Stop ended it PASS";
        ReplayFacts closing = Replay("stop@5000", 0);
        // A Stop that arrives after the run's closing line excuses the PASS: a reason is given,
        // but the row is not flagged.
        closing.closedBeforeStop = true;
        QTest::newRow("stop after the closing line") << closing << "PASS" << false << "Stop came as the run was closing";

        ReplayFacts calledAfter = Replay("unplug:tavio@5000", 0);
        // A PASS is flagged when the unplugged instrument was called after the unplug. A call in
        // the same millisecond, 5000, counts as before it.
        calledAfter.lastCallMs = 5001;
        QTest::newRow("pass though called after the unplug")
            << calledAfter << "PASS" << true << "PASS although tavio was unplugged at 5000 ms and called at 5001 ms";
        ReplayFacts calledBefore = calledAfter;
        calledBefore.lastCallMs = 5000;
        QTest::newRow("pass, last call before the unplug") << calledBefore << "PASS" << false << "";
        ReplayFacts failed = calledAfter;
        failed.exitCode = 1;
        QTest::newRow("unplugged and failed") << failed << "FAIL" << false << "";
        ReplayFacts ended = calledAfter;
        // With the action never done, no run was going, so a PASS is not held against the unplug.
        ended.actionDone = false;
        QTest::newRow("the run had ended before") << ended << "PASS" << false << "no run was going";

        ReplayFacts waits = Replay("unplug:dialto@5000", 3);
        // The waiting dialog's line break becomes a space in the quoted reason.
        waits.waitsFor = "Please connect\nyour Dialto";
        QTest::newRow("a dialog waits for the person")
            << waits << "waits for the person" << false << "\"Please connect your Dialto\"";
        ReplayFacts waitsAtLimit = Replay("unplug:dialto@5000", 4);
        waitsAtLimit.waitsFor = "Continue";
        QTest::newRow("time limit with a dialog standing")
            << waitsAtLimit << "waits for the person" << false << "\"Continue\"";
        QTest::newRow("time limit") << Replay("stop@5000", 4) << "time limit" << true << "reached its time limit";
        ReplayFacts hung = Replay("stop@5000", 0);
        // killed turns even exit code 0 into the time limit, reported as hung.
        hung.killed = true;
        QTest::newRow("hung player") << hung << "time limit" << true << "hung";
        ReplayFacts unrunnable = Replay("stop@5000", 3);
        unrunnable.message = "s.json: 'ok' found no such button";
        QTest::newRow("unrunnable") << unrunnable << "unrunnable" << true << "unrunnable: s.json: 'ok' found";
        ReplayFacts crashed = Replay("unplug:rolvo@10", 0);
        crashed.crashed = true;
        QTest::newRow("crash") << crashed << "crash" << true << "crashed";
        ReplayFacts learning = Replay("stop@1", 0);
        // A default Injection stands for the learning run, which injects nothing; its PASS is not
        // flagged.
        learning.injection = Injection{};
        QTest::newRow("the learning run") << learning << "PASS" << false << "";
    }

    void judgesAReplay()
    {
        QFETCH(ReplayFacts, facts);
        QFETCH(QString, outcome);
        QFETCH(bool, flagged);
        QFETCH(QString, reason);
        // What the player writes is what the sweep reads; a crash and a hang
        // are what the sweep itself saw of the player.
        ReplayFacts read = ReplayFacts::FromJson(facts.ToJson());
        read.crashed = facts.crashed;
        read.killed = facts.killed;
        const Verdict verdict = Judge(read);
        QCOMPARE(verdict.outcome, outcome);
        QCOMPARE(verdict.flagged, flagged);
        // An empty expected reason only requires that a flagged verdict give no reason; an
        // unflagged verdict may still carry one.
        QVERIFY2(reason.isEmpty() ? verdict.reason.isEmpty() || !flagged : verdict.reason.contains(reason),
                 qPrintable(verdict.reason));
    }

    void readsInjections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // An injection is "stop@MS" or "unplug:ID@MS", with a non-empty ID and a non-negative MS.
        QTest::newRow("stop") << "stop@1500" << true;
        QTest::newRow("unplug") << "unplug:gantro-tavio@0" << true;
        QTest::newRow("no moment") << "stop" << false;
        QTest::newRow("no instrument") << "unplug:@5" << false;
        QTest::newRow("negative") << "stop@-5" << false;
        QTest::newRow("unknown action") << "press@5" << false;
    }

    void readsInjections()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString why;
        const auto injection = Injection::Parse(text, &why);
        QCOMPARE(bool(injection), valid);
        // A valid injection's Text() gives back exactly the text it was parsed from.
        if (valid)
            QCOMPARE(injection->Text(), text);
        else
            QVERIFY(why.contains("stop@MS or unplug:ID@MS"));
    }

    void momentsAreEvenlySpaced()
    {
        // Moments(total, n) returns n moments spaced total / (n + 1) apart: 10000 / 5 = 2000 gives
        // 2000 to 8000, and 3000 / 3 = 1000 gives 1000 and 2000.
        QCOMPARE(Sweep::Moments(10000, 4), (std::vector<qint64>{2000, 4000, 6000, 8000}));
        QCOMPARE(Sweep::Moments(3000, 2), (std::vector<qint64>{1000, 2000}));
    }
};

// QTEST_MAIN provides main and runs every slot of SweepVerdictTest.
QTEST_MAIN(SweepVerdictTest)
#include "tst_sweepverdict.moc"
