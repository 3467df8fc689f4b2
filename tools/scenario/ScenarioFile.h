#pragma once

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
    QString table; // id of the Gantro it is mounted on
    bool plugged = true;
    QStringList faults;
    QJsonObject properties; // further properties, handed to the instrument as they stand
};

// When a rule fires.
struct Trigger
{
    enum class Kind { Shown, Log, After };
    Kind kind = Kind::Shown;
    QString text;     // Shown, Log: contained text (case-sensitive)
    qint64 afterMs = 0; // After: clock milliseconds since the start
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

struct Scenario
{
    QString name;
    QString fileName;
    double timeLimitSeconds = 600; // in clock time
    double speed = 0;              // 0: as fast as the scenario allows
    QString language = "en";
    QString savePath;
    bool automaticOperator = false;
    std::vector<BenchInstrument> instruments;
    StartCommand start;
    std::vector<Rule> rules;
};

// The instrument and person actions the player knows.
const QStringList& OperatorVerbs();
const QStringList& PersonVerbs();

// Reads a scenario. On failure returns nothing and sets error to a message
// naming the file, the place in it and the reason.
std::optional<Scenario> LoadScenario(const QString& fileName, QString* error);
std::optional<Scenario> ParseScenario(const QByteArray& json, const QString& fileName, QString* error);

} // namespace Kalvex::Scenario
