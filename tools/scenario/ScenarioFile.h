#pragma once

#include "RunRecord.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Kalvex::Scenario {

// One virtual instrument on the bench at start.
struct BenchInstrument
{
    QString id;
    QString type; // "Tavio", "Vistro", "Gantro", "Dialto", "Rolvo", "Lumeno"
    QString serial;
    QString revision;
    QString firmware; // as its library reports it; empty: its family's own
    QString table; // id of the Gantro it is mounted on
    bool plugged = true; // "connected", as in bench files
    QStringList faults;
    // A Tavio's memory image at start ("storedData", Base64), as a report's
    // device-data block carries it; empty: the one its identity gives.
    QByteArray storedData;
};

// When a rule fires.
struct Trigger
{
    // Chosen: the player has chosen the instrument to start and not yet
    // started it (actions without a delay happen before the start).
    enum class Kind { Shown, Log, After, Chosen };
    Kind kind = Kind::Shown;
    QString text;     // Shown, Log: contained text (case-sensitive)
    qint64 afterMs = 0; // After: clock milliseconds since the start
    int nth = 0;        // Log: only from the nth line containing the text on (0, 1: from the first)
};

// One thing the operator at the bench or the person at the screen does.
struct Action
{
    enum class Actor { Operator, Person };
    Actor actor = Actor::Person;
    QString verb;       // e.g. "placeOnTile", "press", "continue", "button"
    QString instrument; // operator: which instrument (empty: the one under test)
    QString text;       // person "button": the button's text
    QString target;     // operator "mount": the table
    double amount = 0;  // operator "slide": metres; "turn": dial position
    qint64 durationMs = -1; // operator "slide": how long it takes, clock ms; < 0: at the usual speed
    qint64 delayMs = 0; // clock milliseconds to wait before acting
};

struct Rule
{
    Trigger trigger;
    std::vector<Action> actions;
    int times = 1; // how often it may fire; 0 = every time
    QString place; // where the rule stands in the file, for messages
};

struct StartCommand
{
    enum class Kind { Device, Service, None };
    Kind kind = Kind::Device;
    QString deviceType; // start the first device of this type...
    int position = -1;  // ...or the device at this position of the list
    QString service;    // "StartGantroWhiteTransfer", "StartTavioLongTermLampTest", "StartEmergencyRestoreTavio"
};

// What the person does once the run has ended and its record is stored.
struct AfterRunStep
{
    // openHistory: the History window with the runs of serial (empty: the
    // run's instrument) and the trend of measurement (empty: its first).
    QString serial;
    QString measurement;
};

// Limits of what a scenario may ask for. The time limit (clock time) covers
// the longest run Kalvex knows with room to spare; rule delays and times
// past it could never act.
constexpr double kLongestTimeLimitSeconds = 7 * 24 * 3600;
constexpr int kMostTimes = 10000;
// Speeds: 200 is fast, yet the shortest wait a run judges by (the button
// time-out, 30 s) still lasts 150 ms real. Above the fastest speed the
// program's waits of a few seconds shrink to a few real milliseconds, fewer
// than the screen needs to be looked at, and a run no longer follows the
// scenario.
constexpr double kDefaultSpeed = 200;
constexpr double kSlowestSpeed = 1;
constexpr double kFastestSpeed = 1000;

struct Scenario
{
    QString name;
    QString fileName;
    double timeLimitSeconds = 600; // in clock time
    double speed = 0;              // 0: none given (the player's default)
    QString language = "en";
    QString savePath;
    bool automaticOperator = false;
    std::vector<BenchInstrument> instruments;
    StartCommand start;
    std::vector<Rule> rules;
    // Runs the history holds before this one (from "earlierRuns", a file
    // of records beside the scenario), so that a trend has a past.
    std::vector<History::RunRecord> earlierRuns;
    std::vector<AfterRunStep> afterRun;
};

// The instrument and person actions the player knows.
const QStringList& OperatorVerbs();
const QStringList& PersonVerbs();
// What a scenario can start: device types of the list and Service commands.
const QStringList& StartDeviceTypes();
const QStringList& StartServices();
// What the person can do once the run has ended.
const QStringList& AfterRunVerbs();

// Reads a scenario. On failure returns nothing and sets error to a message
// naming the file, the place in it and the reason.
std::optional<Scenario> LoadScenario(const QString& fileName, QString* error);
std::optional<Scenario> ParseScenario(const QByteArray& json, const QString& fileName, QString* error);

} // namespace Kalvex::Scenario
