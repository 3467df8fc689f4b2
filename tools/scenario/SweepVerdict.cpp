/*
 * Reads and writes the text and JSON forms of one injected fault and of the facts a replay left,
 * then judges those facts. Injection::Parse and Text round-trip the command-line form.
 * ReplayFacts::ToJson and FromJson carry the facts through the player's facts file; crashed and
 * killed are not written, so a record read back has them false unless they are set afterwards.
 * Judge first maps the facts to an outcome with OutcomeOf, then checks in order: a crash, an
 * unanswered dialog, a time limit, an unrunnable scenario, and finally whether the run answered
 * Stop or an unplugged instrument honestly.
 */
#include "SweepVerdict.h"

#include "ScenarioRunner.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace Kalvex::Scenario {

std::optional<Injection> Injection::Parse(const QString& text, QString* why)
{
    // The ID is any run of characters other than '@' and whitespace, and the time has 1 to 12
    // digits, which keeps toLongLong well inside qint64; "unplug:lamp1@2500" gives Unplug, "lamp1"
    // and 2500, while "stop@" and "unplug:@5" are refused.
    static const QRegularExpression form(R"(^(stop|unplug:([^@\s]+))@(\d{1,12})$)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        // why may be null, as FromJson passes it; an unreadable value then just leaves the
        // injection at Kind::None.
        if (why)
            *why = QString("--inject %1: give stop@MS or unplug:ID@MS (clock milliseconds since the start)").arg(text);
        return std::nullopt;
    }
    Injection injection;
    // For "stop" the second group takes no part, so instrument is left an empty string.
    injection.kind = match.captured(1) == "stop" ? Kind::Stop : Kind::Unplug;
    injection.instrument = match.captured(2);
    injection.atClockMs = match.captured(3).toLongLong();
    return injection;
}

QString Injection::Text() const
{
    // The result is the form Parse accepts, which lets ToJson and FromJson round-trip the
    // injection; None gives an empty string, which Parse refuses, so FromJson keeps the kind None.
    switch (kind) {
    case Kind::Stop: return QString("stop@%1").arg(atClockMs);
    case Kind::Unplug: return QString("unplug:%1@%2").arg(instrument).arg(atClockMs);
    case Kind::None: break;
    }
    return QString();
}

QString Injection::Action() const
{
    switch (kind) {
    case Kind::Stop: return "stop";
    case Kind::Unplug: return "unplug " + instrument;
    case Kind::None: break;
    }
    return "none";
}

QJsonObject ReplayFacts::ToJson() const
{
    return QJsonObject{{"inject", injection.Text()},
                       {"exitCode", exitCode},
                       {"message", message},
                       {"waitsFor", waitsFor},
                       {"actionDone", actionDone},
                       {"closedBeforeStop", closedBeforeStop},
                       {"actionClockMs", actionClockMs},
                       {"endClockMs", endClockMs},
                       {"actionRealMs", actionRealMs},
                       {"endRealMs", endRealMs},
                       {"callsReturnedRealMs", callsReturnedRealMs},
                       {"callsReturnedClockMs", callsReturnedClockMs},
                       {"callsBusyRealMs", callsBusyRealMs},
                       {"callsBusyClockMs", callsBusyClockMs},
                       {"runningAtAction", QJsonArray::fromStringList(runningAtAction)},
                       {"lastCallMs", lastCallMs}};
}

ReplayFacts ReplayFacts::FromJson(const QJsonObject& json)
{
    ReplayFacts facts;
    if (const auto injection = Injection::Parse(json.value("inject").toString(), nullptr))
        facts.injection = *injection;
    facts.exitCode = json.value("exitCode").toInt();
    facts.message = json.value("message").toString();
    facts.waitsFor = json.value("waitsFor").toString();
    facts.actionDone = json.value("actionDone").toBool();
    facts.closedBeforeStop = json.value("closedBeforeStop").toBool();
    facts.actionClockMs = json.value("actionClockMs").toInteger();
    facts.endClockMs = json.value("endClockMs").toInteger();
    facts.actionRealMs = json.value("actionRealMs").toInteger();
    facts.endRealMs = json.value("endRealMs").toInteger();
    facts.callsReturnedRealMs = json.value("callsReturnedRealMs").toInteger();
    facts.callsReturnedClockMs = json.value("callsReturnedClockMs").toInteger();
    facts.callsBusyRealMs = json.value("callsBusyRealMs").toInteger();
    facts.callsBusyClockMs = json.value("callsBusyClockMs").toInteger();
    for (const QJsonValue& library : json.value("runningAtAction").toArray())
        facts.runningAtAction << library.toString();
    // The default of -1 for a missing key keeps the meaning "no call"; 0 would read as a call at
    // the very start.
    facts.lastCallMs = json.value("lastCallMs").toInteger(-1);
    return facts;
}

namespace {

QString OutcomeOf(const ReplayFacts& facts)
{
    // Order matters: a crash outranks everything, and an open dialog explains both a kill and an
    // exit at ExitUnrunnable or above, so such runs count as waiting rather than as hung or
    // unrunnable.
    if (facts.crashed)
        return "crash";
    if (!facts.waitsFor.isEmpty() && (facts.killed || facts.exitCode >= ExitUnrunnable))
        return "waits for the person";
    if (facts.killed)
        return "time limit";
    // Any exit code not listed, ExitUnrunnable included, becomes "unrunnable".
    switch (facts.exitCode) {
    case ExitPass: return "PASS";
    case ExitFail: return "FAIL";
    case ExitAbort: return "ABORT";
    case ExitTimeLimit: return "time limit";
    default: return "unrunnable";
    }
}

} // namespace

Verdict Judge(const ReplayFacts& facts)
{
    Verdict verdict;
    verdict.outcome = OutcomeOf(facts);
    // flag marks the verdict and returns a copy of it, so every flagged case ends in a single
    // return statement.
    const auto flag = [&verdict](const QString& reason) {
        verdict.flagged = true;
        verdict.reason = reason;
        return verdict;
    };
    if (verdict.outcome == "crash")
        return flag("the player crashed");
    // Not flagged: the reason quotes at most 60 characters of the dialog text, with its whitespace
    // collapsed.
    if (verdict.outcome == "waits for the person") {
        verdict.reason = QString("\"%1\"").arg(facts.waitsFor.simplified().left(60));
        return verdict;
    }
    if (verdict.outcome == "time limit")
        return flag(facts.killed ? "hung: the player did not end" : "reached its time limit");
    if (verdict.outcome == "unrunnable")
        return flag("unrunnable: " + facts.message.simplified());
    // Without an injection, PASS, FAIL and ABORT all stand unflagged.
    if (facts.injection.kind == Injection::Kind::None)
        return verdict;
    // An action that found no run going proves nothing about the run, so it is only noted.
    if (!facts.actionDone) {
        verdict.reason = "no run was going when the action came";
        return verdict;
    }
    if (facts.injection.kind == Injection::Kind::Stop) {
        // A Stop that met a run already closing may let it end PASS or FAIL without a flag.
        if (verdict.outcome != "ABORT" && facts.closedBeforeStop) {
            verdict.reason = "Stop came as the run was closing";
            return verdict;
        }
        if (verdict.outcome != "ABORT")
            return flag(QString("Stop ended it %1").arg(verdict.outcome));
        // A library call cannot be interrupted; the answer is due once the
        // call running at Stop has returned, and the time of calls the run
        // makes after Stop (sending the carriage home) is the library's too.
        const auto outsideCalls = [](qint64 action, qint64 returned, qint64 busy, qint64 end) {
            // The wait charged to the run is the smaller of two measures: end minus the later of
            // Stop and the return of the calls running at it, and end minus Stop minus the time
            // calls were busy. For example, Stop at 1000, calls returned at 1300, busy 400 ms, end
            // at 1900 gives min(600, 500) = 500, which is not over kStopAnswerRealMs. A returned
            // time of 0 or -1 falls below Stop and drops out through qMax.
            return qMin(end - qMax(action, returned), end - action - busy);
        };
        const auto outside = [](bool waited) { return waited ? QString(" outside library calls") : QString(); };
        const qint64 late =
            outsideCalls(facts.actionRealMs, facts.callsReturnedRealMs, facts.callsBusyRealMs, facts.endRealMs);
        // Only real time can flag the run; the suffix says library time was left out whenever a
        // call outlasted Stop or was busy after it.
        if (late > kStopAnswerRealMs)
            return flag(QString("ABORT came %1 ms after Stop%2").arg(late)
                            .arg(outside(facts.callsReturnedRealMs > facts.actionRealMs || facts.callsBusyRealMs > 0)));
        // The replay runs faster than real time; what a person at real
        // speed would wait is the clock time, noted without judging it.
        const qint64 lateClock =
            outsideCalls(facts.actionClockMs, facts.callsReturnedClockMs, facts.callsBusyClockMs, facts.endClockMs);
        // Clock time only writes a note in reason; flagged stays false.
        if (lateClock > kStopAnswerRealMs)
            verdict.reason = QString("at real speed ABORT would come %1 ms after Stop%2").arg(lateClock)
                                 .arg(outside(facts.callsReturnedClockMs > facts.actionClockMs || facts.callsBusyClockMs > 0));
        return verdict;
    }
    // A PASS after the unplugged instrument was still called is flagged; lastCallMs of -1 (no
    // call) never exceeds the action time.
    if (verdict.outcome == "PASS" && facts.lastCallMs > facts.actionClockMs)
        return flag(QString("PASS although %1 was unplugged at %2 ms and called at %3 ms")
                        .arg(facts.injection.instrument).arg(facts.actionClockMs).arg(facts.lastCallMs));
    return verdict;
}

} // namespace Kalvex::Scenario
