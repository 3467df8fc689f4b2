#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Kalvex::Scenario {

// Something done to a replayed run at a clock time (milliseconds since the
// start): Stop pressed, or an instrument's cable pulled.
struct Injection
{
    enum class Kind { None, Stop, Unplug };
    Kind kind = Kind::None;
    QString instrument; // Unplug: bench id
    qint64 atClockMs = 0;

    // "stop@MS" or "unplug:ID@MS"; nothing, and why, for anything else.
    static std::optional<Injection> Parse(const QString& text, QString* why);
    QString Text() const;   // as Parse reads it
    QString Action() const; // "stop", "unplug ID", "none"
};

// What one replay left behind: the player's facts file, or what the sweep
// saw of a player that crashed or hung.
struct ReplayFacts
{
    Injection injection;
    bool crashed = false;  // the player died of a signal or left no facts
    bool killed = false;   // it went on past the time the sweep allowed it
    int exitCode = 0;      // the player's exit code
    QString message;       // the player's last message
    QString waitsFor;      // a dialog stood unanswered: its text
    bool actionDone = false; // the action came while the run was going
    bool closedBeforeStop = false; // the run wrote its closing line before Stop went through, or in the moment after
    qint64 actionClockMs = 0, endClockMs = 0; // clock ms since the start
    qint64 actionRealMs = 0, endRealMs = 0; // steady real time
    // Stop: when the library calls running at Stop returned (real ms); 0 if
    // none ran, -1 if one was still running at the end.
    qint64 callsReturnedRealMs = 0;
    qint64 callsReturnedClockMs = 0; // the same in clock ms since the start
    // Stop: how long, from Stop to the end, at least one library call was
    // running (real and clock ms): the carriage sent home after Stop, say.
    qint64 callsBusyRealMs = 0;
    qint64 callsBusyClockMs = 0;
    QStringList runningAtAction; // libraries inside a call when the action came
    // Unplug: clock ms of the program's last call (at its return) to the
    // instrument, one mounted on it, or the table it is mounted on; -1 for none.
    qint64 lastCallMs = -1;

    QJsonObject ToJson() const;
    static ReplayFacts FromJson(const QJsonObject& json);
};

struct Verdict
{
    QString outcome; // PASS, FAIL, ABORT, time limit, crash, unrunnable, waits for the person
    bool flagged = false;
    QString reason;  // why it is flagged, or a note
};

// How long after Stop (real time, outside a library call still running) the
// run must have closed with ABORT.
constexpr qint64 kStopAnswerRealMs = 500;

// Judges one replay: a run never lies when something goes wrong.
Verdict Judge(const ReplayFacts& facts);

} // namespace Kalvex::Scenario
