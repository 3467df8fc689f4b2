/*
 * Runs the fault sweep: one replay with no injection learns the run's clock length, then Stop and
 * the unplugging of each instrument are injected at evenly spaced moments of that length. Each
 * replay is a separate player process that writes its facts as JSON into a temporary folder, and
 * Run judges and prints a row for each. Run must set workFolder and learnedMs before any injected
 * Replay, because Replay names its facts file from the folder and bounds injected runs by the
 * learned length.
 */
#include "Sweep.h"

#include "ScenarioRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <cstdio>

namespace Kalvex::Scenario {

namespace {

// Room past the scenario's own time limit for starting and closing the
// player; a player that is still there then hangs.
constexpr qint64 kHangMarginRealMs = 60000;
// Clock time a replay may take beyond twice the learned length and the time
// a dialog must stand to count as waiting for the person.
constexpr qint64 kSlackClockMs = 60000;

} // namespace

Sweep::Sweep(const Scenario& scenario, Options options) : scenario(scenario), options(std::move(options)) {}

std::vector<qint64> Sweep::Moments(qint64 lengthMs, int points)
{
    std::vector<qint64> moments;
    // Integer division, e.g. length 10000 and 4 points give 2000, 4000, 6000, 8000; 0 points give
    // no moments.
    for (int k = 1; k <= points; ++k)
        moments.push_back(lengthMs * k / (points + 1));
    return moments;
}

ReplayFacts Sweep::Replay(const Injection& injection, int number)
{
    const QString factsFile = QDir(workFolder).filePath(QString("replay-%1.json").arg(number));
    QStringList arguments{"run", options.file, "--facts", factsFile};
    if (options.speed > 0)
        arguments << "--speed" << QString::number(options.speed);
    double timeLimitSeconds = scenario.timeLimitSeconds;
    // Only injected runs get a tighter limit: with learnedMs 30000 it is (60000 + 120000 + 60000)
    // / 1000 = 240 s, or the scenario's own limit if that is smaller.
    if (injection.kind != Injection::Kind::None) {
        arguments << "--inject" << injection.Text();
        // The run with its action ends a while after the run without one
        // would have, or shows what it waits for long enough to be seen
        // standing: it need not wait out the scenario's generous limit.
        timeLimitSeconds = qMin(timeLimitSeconds,
                                std::ceil(double(2 * learnedMs + ScenarioRunner::kUnansweredMs + kSlackClockMs) / 1000));
        arguments << "--time-limit" << QString::number(timeLimitSeconds);
    }
    QProcess player;
    player.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded and standard error is kept apart, so its first line can serve
    // as the message when no facts come back.
    player.setStandardOutputFile(QProcess::nullDevice());
    player.start(options.player, arguments);

    const double speed = options.speed > 0 ? options.speed : scenario.speed > 0 ? scenario.speed : kDefaultSpeed;
    // The limit is in clock seconds and the player runs at speed times real time: 240 s at speed 4
    // gives 60000 real ms, plus the 60000 margin. waitForFinished takes an int, hence the clamp.
    const qint64 allowedMs = qint64(timeLimitSeconds * 1000 / speed) + kHangMarginRealMs;
    ReplayFacts facts;
    if (!player.waitForFinished(int(qMin<qint64>(allowedMs, INT_MAX)))) {
        player.kill();
        player.waitForFinished();
        facts.killed = true;
    }
    QFile file(factsFile);
    if (file.open(QIODevice::ReadOnly)) {
        facts = ReplayFacts::FromJson(QJsonDocument::fromJson(file.readAll()).object());
    } else if (!facts.killed) {
        // Without facts the player never reached the end of a run.
        facts.crashed = player.exitStatus() == QProcess::CrashExit;
        facts.exitCode = player.exitCode();
        facts.message = QString::fromLocal8Bit(player.readAllStandardError()).trimmed().section('\n', 0, 0);
        // Exit codes below ExitUnrunnable (pass, fail, abort) mean a run ended but wrote no facts,
        // which counts as a crash; ExitUnrunnable and ExitTimeLimit stand as they are.
        if (!facts.crashed && facts.exitCode < ExitUnrunnable)
            facts.crashed = true; // ended a run without telling how
    }
    // A crash exit marks the replay crashed even when a facts file was read.
    if (player.exitStatus() == QProcess::CrashExit)
        facts.crashed = true;
    facts.injection = injection;
    return facts;
}

void Sweep::PrintRow(const ReplayFacts& facts, const Verdict& verdict)
{
    // Times from the action to the end are shown only when the action took place and the player
    // ended by itself.
    const bool measured = facts.actionDone && !facts.crashed && !facts.killed;
    const QString moment = facts.injection.kind == Injection::Kind::None ? QString("-")
                                                                        : QString::number(facts.injection.atClockMs);
    const QString toEnd = measured ? QString("%1 / %2").arg(facts.endClockMs - facts.actionClockMs)
                                         .arg(facts.endRealMs - facts.actionRealMs)
                                   : QString("-");
    QString judged = verdict.flagged ? "FLAGGED: " + verdict.reason : "ok";
    if (!verdict.flagged && !verdict.reason.isEmpty())
        judged += " (" + verdict.reason + ")";
    std::printf("%9s  %-22s %-21s %17s  %s\n", qPrintable(moment), qPrintable(facts.injection.Action()),
                qPrintable(verdict.outcome), qPrintable(toEnd), qPrintable(judged));
    // A flagged injected replay gets a command line beneath it that repeats just that replay.
    if (verdict.flagged && facts.injection.kind != Injection::Kind::None)
        std::printf("%9s  again: kalvex-scenario run %s --inject %s\n", "", qPrintable(options.file),
                    qPrintable(facts.injection.Text()));
    // Flushing shows each row as soon as its replay has been judged, not when the sweep ends.
    std::fflush(stdout);
}

int Sweep::Run()
{
    QTemporaryDir folder;
    workFolder = folder.path();
    QElapsedTimer took;
    took.start();
    std::printf("sweep of %s, %d point(s) per action\n", qPrintable(options.file), options.points);
    std::printf("%9s  %-22s %-21s %17s  %s\n", "moment ms", "action", "outcome", "to end clock/real", "verdict");

    int replays = 0;
    int flagged = 0;
    const auto judge = [&](const ReplayFacts& facts) {
        const Verdict verdict = Judge(facts);
        ++replays;
        flagged += verdict.flagged ? 1 : 0;
        PrintRow(facts, verdict);
        return verdict;
    };

    // The uninjected replay is number 0; later ones take the count of replays so far, so the facts
    // files replay-0, replay-1 and so on never share a name.
    const ReplayFacts learned = Replay(Injection{}, 0);
    learnedMs = learned.endClockMs;
    const Verdict first = judge(learned);
    if (first.flagged || learned.endClockMs <= 0) {
        std::printf("the scenario's own run gives no length to sweep over\n");
        return 1;
    }
    // Stop comes first, then one unplug per instrument id, so the sweep does 1 + (1 + instruments)
    // × points replays.
    std::vector<Injection> actions{{Injection::Kind::Stop, QString(), 0}};
    for (const BenchInstrument& instrument : scenario.instruments)
        actions.push_back({Injection::Kind::Unplug, instrument.id, 0});
    // action is a copy, so setting its moment leaves the list as it was.
    for (Injection action : actions) {
        for (const qint64 moment : Moments(learned.endClockMs, options.points)) {
            action.atClockMs = moment;
            judge(Replay(action, replays));
        }
    }
    std::printf("sweep: %d replays of a %lld ms run, %d flagged, %.1f s\n", replays,
                static_cast<long long>(learned.endClockMs), flagged, double(took.elapsed()) / 1000);
    return flagged > 0 ? 1 : 0;
}

} // namespace Kalvex::Scenario
