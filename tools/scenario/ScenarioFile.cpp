/*
 * Turns a scenario's JSON text into a Scenario struct, rejecting unknown keys, wrong types and
 * out-of-range values with a message that names the key's dotted place. An ObjectReader wraps each
 * JSON object together with its place, and its typed getters throw ParseError on bad input. Read
 * walks the top-level object and hands nested objects to the Read* helpers, then loads the
 * earlierRuns file and lets the bench configuration judge the instruments. ParseError is caught
 * only in ParseScenario, which turns it into "file: place: reason". The time limit is read before
 * the rules because trigger times and delays are bounded by it.
 */
#include "ScenarioFile.h"

#include "BenchConfiguration.h"
#include "BenchOperator.h"
#include "InstrumentFirmware.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace Kalvex::Scenario {

namespace {

// Thrown anywhere below and caught only in ParseScenario; place is the dotted key path, and an
// empty place is reported as "top level".
struct ParseError
{
    QString place;
    QString reason;
};

// Reads one JSON object and names every place it looks at, so that a
// message can point at the offending key.
class ObjectReader
{
public:
    ObjectReader(const QJsonObject& object, const QString& place) : object(object), place(place) {}

    // At the root the place is empty, so Place("name") is just "name"; inside "bench" it gives
    // "bench.instruments". Place("") gives the reader's own place followed by a dot.
    QString Place(const QString& key) const { return place.isEmpty() ? key : place + "." + key; }
    bool Has(const QString& key) const { return object.contains(key); }

    // An absent key gives the fallback, or the "is missing" error if it is required. A present key
    // that is not a string throws even when optional, so a JSON null is rejected too.
    QString String(const QString& key, const QString& fallback = QString(), bool required = false) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            if (required)
                throw ParseError{Place(key), "is missing"};
            return fallback;
        }
        if (!value.isString())
            throw ParseError{Place(key), "must be a text"};
        return value.toString();
    }

    // The fallback is returned without being checked against minimum, so a fallback may lie
    // outside the range the file itself must keep. Non-numbers and non-finite values are refused
    // before the minimum test.
    double Number(const QString& key, double fallback, double minimum) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            throw ParseError{Place(key), "must be a number"};
        if (value.toDouble() < minimum)
            throw ParseError{Place(key), QString("must be at least %1").arg(minimum)};
        return value.toDouble();
    }

    // The maximum is printed as a whole number and why is appended, so speed 1500 gives "must be
    // at most 1000 (faster, ...)". Like the minimum, the maximum is not applied to the fallback.
    double Number(const QString& key, double fallback, double minimum, double maximum, const QString& why = QString()) const
    {
        const double number = Number(key, fallback, minimum);
        if (number > maximum)
            throw ParseError{Place(key), QString("must be at most %1%2").arg(qint64(maximum)).arg(why)};
        return number;
    }

    bool Bool(const QString& key, bool fallback) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            throw ParseError{Place(key), "must be true or false"};
        return value.toBool();
    }

    QJsonArray Array(const QString& key) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return {};
        if (!value.isArray())
            throw ParseError{Place(key), "must be a list"};
        return value.toArray();
    }

    // An optional object that is absent gives a reader over an empty object, still carrying its
    // place, so every later getter returns its fallback. A required one that is absent gives "is
    // missing", and a present non-object such as null gives "must be an object".
    ObjectReader Object(const QString& key, bool required = false) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() && !required)
            return ObjectReader(QJsonObject(), Place(key));
        if (!value.isObject())
            throw ParseError{Place(key), value.isUndefined() ? "is missing" : "must be an object"};
        return ObjectReader(value.toObject(), Place(key));
    }

    // Stops at the first key not in known and lists the allowed keys, which lets a typo such as
    // "tme" be seen next to "times".
    void OnlyKeys(const QStringList& known) const
    {
        for (const QString& key : object.keys()) {
            if (!known.contains(key))
                throw ParseError{Place(key), "is not a known key (known: " + known.join(", ") + ")"};
        }
    }

    const QJsonObject& Raw() const { return object; }

    // Callers loop within the array's size, so index is always in range here; the element's place
    // looks like "rules[2]".
    static ObjectReader Element(const QJsonArray& array, int index, const QString& place)
    {
        const QString at = QString("%1[%2]").arg(place).arg(index);
        if (!array.at(index).isObject())
            throw ParseError{at, "must be an object"};
        return ObjectReader(array.at(index).toObject(), at);
    }

private:
    QJsonObject object;
    QString place;
};

// The start list StartDeviceTypes() has "GantroWithTavio" besides these; that name is only valid
// as a start target, not as a bench instrument.
const QStringList kInstrumentTypes{"Tavio", "Vistro", "Gantro", "Dialto", "Rolvo", "Lumeno"};

// Only id and type are required. Firmware is validated against the instrument's family by
// Bench::FirmwareProblem, where an empty problem text means it is accepted.
BenchInstrument ReadInstrument(const ObjectReader& r)
{
    // The keys of a bench file's instruments, and the bench's fault switches.
    r.OnlyKeys({"id", "type", "serial", "revision", "firmware", "table", "connected", "faults", "storedData"});
    BenchInstrument instrument;
    instrument.id = r.String("id", QString(), true);
    instrument.type = r.String("type", QString(), true);
    if (!kInstrumentTypes.contains(instrument.type))
        throw ParseError{r.Place("type"), "must be one of " + kInstrumentTypes.join(", ")};
    instrument.serial = r.String("serial");
    instrument.revision = r.String("revision");
    instrument.firmware = r.String("firmware");
    const QString problem = Bench::FirmwareProblem(Bench::BenchConfiguration::DeviceTypeNamed(instrument.type),
                                                   instrument.firmware);
    if (!problem.isEmpty())
        throw ParseError{r.Place("firmware"), problem};
    instrument.table = r.String("table");
    // The file says "connected", as bench files do; an instrument is plugged unless the file says
    // false.
    instrument.plugged = r.Bool("connected", true);
    // Only a Tavio may carry stored data. Decoding aborts on any Base64 error, and an image that
    // decodes to nothing is refused as well.
    if (r.Has("storedData")) {
        if (instrument.type != "Tavio")
            throw ParseError{r.Place("storedData"), "only a Tavio has stored data"};
        const auto image = QByteArray::fromBase64Encoding(r.String("storedData").toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        if (!image || image.decoded.isEmpty())
            throw ParseError{r.Place("storedData"), "must be the memory image in Base64"};
        instrument.storedData = image.decoded;
    }
    // Each fault must be a string; a bad one is reported with its index, e.g.
    // "bench.instruments[0].faults[2]".
    const QJsonArray faults = r.Array("faults");
    for (int i = 0; i < faults.size(); ++i) {
        if (!faults.at(i).isString())
            throw ParseError{QString("%1[%2]").arg(r.Place("faults")).arg(i), "must be a text"};
        instrument.faults << faults.at(i).toString();
    }
    return instrument;
}

// Clock milliseconds up to the time limit: later, nothing can act.
qint64 ReadClockMs(const ObjectReader& r, const QString& key, double timeLimitSeconds)
{
    // The limit in milliseconds is timeLimitSeconds × 1000, so a 600 s limit allows up to 600000.
    // The cast truncates, so 1.9 becomes 1.
    return qint64(r.Number(key, 0, 0, timeLimitSeconds * 1000, " (the time limit, in milliseconds)"));
}

Trigger ReadTrigger(const ObjectReader& r, double timeLimitSeconds)
{
    // nth is accepted here for every kind and only refused further down, once the kind is known.
    r.OnlyKeys({"shown", "log", "after", "chosen", "nth"});
    // Counts the kinds present: {"shown": "x", "log": "y"} gives 2 and fails, as does an empty
    // "when".
    const int kinds = int(r.Has("shown")) + int(r.Has("log")) + int(r.Has("after")) + int(r.Has("chosen"));
    if (kinds != 1)
        throw ParseError{r.Place(""), "needs exactly one of shown, log, after or chosen"};
    Trigger trigger;
    if (r.Has("chosen")) {
        // "chosen": false is refused rather than read as "no trigger", since it is still the only
        // kind named.
        if (!r.Bool("chosen", false))
            throw ParseError{r.Place("chosen"), "must be true"};
        trigger.kind = Trigger::Kind::Chosen;
    } else if (r.Has("shown")) {
        trigger.kind = Trigger::Kind::Shown;
        trigger.text = r.String("shown");
    } else if (r.Has("log")) {
        trigger.kind = Trigger::Kind::Log;
        trigger.text = r.String("log");
        // Defaults to 1 and must lie in 1..kMostTimes; fractions are truncated.
        trigger.nth = int(r.Number("nth", 1, 1, kMostTimes));
    } else {
        trigger.kind = Trigger::Kind::After;
        trigger.afterMs = ReadClockMs(r, "after", timeLimitSeconds);
    }
    if (r.Has("nth") && trigger.kind != Trigger::Kind::Log)
        throw ParseError{r.Place("nth"), "is only for log"};
    return trigger;
}

Action ReadAction(const ObjectReader& r, double timeLimitSeconds)
{
    r.OnlyKeys({"operator", "person", "instrument", "text", "table", "distance", "duration", "position", "delay"});
    Action action;
    // The two Has results are equal when both keys are given or neither is, and either case is an
    // error.
    if (r.Has("operator") == r.Has("person"))
        throw ParseError{r.Place(""), "needs exactly one of operator or person"};
    if (r.Has("operator")) {
        action.actor = Action::Actor::Operator;
        action.verb = r.String("operator");
        if (!OperatorVerbs().contains(action.verb))
            throw ParseError{r.Place("operator"), "'" + action.verb + "' is not one of " + OperatorVerbs().join(", ")};
    } else {
        action.verb = r.String("person");
        if (!PersonVerbs().contains(action.verb))
            throw ParseError{r.Place("person"), "'" + action.verb + "' is not one of " + PersonVerbs().join(", ")};
    }
    action.instrument = r.String("instrument");
    action.text = r.String("text");
    action.target = r.String("table");
    // Which key is read depends on the verb: "turn" reads "position", every other verb reads
    // "distance", defaulting to 0 with a floor of -1e9.
    action.amount = r.Number(action.verb == "turn" ? "position" : "distance", 0, -1e9);
    // The default 0 means the action happens as soon as its rule fires.
    action.delayMs = ReadClockMs(r, "delay", timeLimitSeconds);
    if (r.Has("duration")) {
        if (action.verb != "slide")
            throw ParseError{r.Place("duration"), "is only for slide"};
        // Milliseconds, at least one: the shortest slide the bench can make.
        action.durationMs = qMax<qint64>(1, std::llround(r.Number("duration", 0, 0.001) * 1000.0));
    }
    // A button needs non-empty text, while type only needs the key to be present, so typing an
    // empty text is allowed.
    if (action.verb == "button" && action.text.isEmpty())
        throw ParseError{r.Place("text"), "is missing: a button is chosen by its text"};
    if (action.verb == "type" && !r.Has("text"))
        throw ParseError{r.Place("text"), "is missing: type needs the text to type"};
    if (action.verb == "mount" && action.target.isEmpty())
        throw ParseError{r.Place("table"), "is missing: mount needs the table"};
    return action;
}

StartCommand ReadStart(const ObjectReader& r)
{
    r.OnlyKeys({"device", "position", "service", "none"});
    StartCommand start;
    // "none": true returns at once; the other keys are then checked only by OnlyKeys.
    if (r.Bool("none", false)) {
        start.kind = StartCommand::Kind::None;
        return start;
    }
    start.deviceType = r.String("device");
    if (r.Has("device") && !StartDeviceTypes().contains(start.deviceType))
        throw ParseError{r.Place("device"), "'" + start.deviceType + "' is not one of " + StartDeviceTypes().join(", ")};
    // -1 marks "no position given"; a given one must lie in 0..99 and is truncated.
    start.position = r.Has("position") ? int(r.Number("position", 0, 0, 99)) : -1;
    start.service = r.String("service");
    if (r.Has("service") && !StartServices().contains(start.service))
        throw ParseError{r.Place("service"), "'" + start.service + "' is not one of " + StartServices().join(", ")};
    // A service switches the kind from the default Device, yet a device or position is still
    // required below.
    if (!start.service.isEmpty())
        start.kind = StartCommand::Kind::Service;
    // {"service": "StartGantroWhiteTransfer"} on its own fails here because it names no device.
    if (start.deviceType.isEmpty() && start.position < 0)
        throw ParseError{r.Place(""), "needs the device type (device) or its position in the list (position)"};
    return start;
}

// The earlier runs of a history: a JSON list of records in a file named
// from the scenario's folder.
std::vector<History::RunRecord> ReadEarlierRuns(const ObjectReader& r, const QString& fileName)
{
    const QString name = r.String("earlierRuns");
    // The name is taken relative to the scenario file's folder; an absolute name is kept as it is
    // by QDir::filePath.
    const QString path = QFileInfo(fileName).dir().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ParseError{r.Place("earlierRuns"), QString("'%1' cannot be read: %2").arg(path, file.errorString())};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A failed parse leaves a null document, which is not an array either. The parser's reason is
    // appended only in that case, so valid JSON that is not a list gets no suffix.
    if (!document.isArray())
        throw ParseError{r.Place("earlierRuns"), QString("'%1' must hold a JSON list of records%2").arg(path,
                             parseError.error == QJsonParseError::NoError ? QString() : ": " + parseError.errorString())};
    std::vector<History::RunRecord> records;
    const QJsonArray list = document.array();
    for (int i = 0; i < list.size(); ++i) {
        QString error;
        // A list element that is not an object is passed on as an empty object, and FromJson's
        // verdict on it decides.
        const auto record = History::RunRecord::FromJson(list.at(i).toObject(), &error);
        if (!record)
            throw ParseError{r.Place("earlierRuns"), QString("'%1' [%2]: %3").arg(name).arg(i).arg(error)};
        records.push_back(*record);
    }
    return records;
}

AfterRunStep ReadAfterRunStep(const ObjectReader& r)
{
    // "openHistory" is the only after-run verb, so each step must be an object holding just that
    // key.
    r.OnlyKeys(AfterRunVerbs());
    if (!r.Has("openHistory"))
        throw ParseError{r.Place(""), "needs one of " + AfterRunVerbs().join(", ")};
    const ObjectReader open = r.Object("openHistory");
    open.OnlyKeys({"serial", "measurement"});
    // Both fields may be absent, giving empty strings.
    return AfterRunStep{open.String("serial"), open.String("measurement")};
}

// The bench judges the instruments as it judges a bench file (mounts,
// tables); its findings are reported at their place in the scenario.
void CheckBench(const Scenario& scenario)
{
    QString error;
    // The scenario is rebuilt as a bench file and parsed; only the error text is used, and an
    // empty text means the bench accepted it.
    Bench::BenchConfiguration::Parse(BenchOperator::BenchFile(scenario), QString(), &error);
    if (error.isEmpty())
        return;
    // For a message such as "Bench file : instruments[1].table: no such table. The bench starts
    // empty." the place becomes "bench.instruments[1].table" and the reason "no such table". Any
    // other message is reported whole under "bench.instruments".
    static const QRegularExpression finding("^Bench file : (instruments\\[\\d+\\][^:]*): (.*)\\. The bench starts empty\\.$");
    const QRegularExpressionMatch match = finding.match(error);
    if (match.hasMatch())
        throw ParseError{"bench." + match.captured(1), match.captured(2)};
    throw ParseError{"bench.instruments", error};
}

Scenario Read(const QJsonObject& root, const QString& fileName)
{
    // The root reader's place is empty, so top-level messages carry bare key names.
    const ObjectReader r(root, QString());
    r.OnlyKeys({"name", "timeLimitSeconds", "speed", "settings", "bench", "start", "rules", "earlierRuns", "afterRun"});
    Scenario scenario;
    scenario.fileName = fileName;
    scenario.name = r.String("name");
    // Defaults to 600 s and must lie between 1 s and kLongestTimeLimitSeconds (604800).
    scenario.timeLimitSeconds = r.Number("timeLimitSeconds", 600, 1, kLongestTimeLimitSeconds);
    // Speed is set only when given, so the Scenario keeps 0, meaning "none given".
    if (r.Has("speed"))
        scenario.speed = r.Number("speed", kDefaultSpeed, kSlowestSpeed, kFastestSpeed, " (faster, the program's waits outrun the player)");

    const ObjectReader settings = r.Object("settings");
    settings.OnlyKeys({"language", "savePath"});
    scenario.language = settings.String("language", "en");
    scenario.savePath = settings.String("savePath");

    const ObjectReader bench = r.Object("bench");
    bench.OnlyKeys({"instruments", "automaticOperator"});
    scenario.automaticOperator = bench.Bool("automaticOperator", false);
    const QJsonArray instruments = bench.Array("instruments");
    for (int i = 0; i < instruments.size(); ++i) {
        scenario.instruments.push_back(ReadInstrument(ObjectReader::Element(instruments, i, bench.Place("instruments"))));
        // Each new instrument is compared with the ones before it. For ids a, b, a the error lands
        // on "bench.instruments[2].id".
        for (size_t j = 0; j + 1 < scenario.instruments.size(); ++j) {
            if (scenario.instruments[j].id == scenario.instruments.back().id)
                throw ParseError{QString("%1[%2].id").arg(bench.Place("instruments")).arg(i),
                                 "'" + scenario.instruments.back().id + "' is used twice"};
        }
    }

    // "start" is the one required object; without it Object throws "is missing".
    scenario.start = ReadStart(r.Object("start", true));

    const QJsonArray rules = r.Array("rules");
    for (int i = 0; i < rules.size(); ++i) {
        const ObjectReader rule = ObjectReader::Element(rules, i, "rules");
        rule.OnlyKeys({"when", "do", "times"});
        Rule parsed;
        parsed.place = rule.Place("");
        // Place("") gives "rules[3].", and chop removes the trailing dot so the place reads
        // "rules[3]".
        parsed.place.chop(1);
        parsed.trigger = ReadTrigger(rule.Object("when", true), scenario.timeLimitSeconds);
        // Must lie in 0..kMostTimes, where 0 means the rule may fire every time.
        parsed.times = int(rule.Number("times", 1, 0, kMostTimes));
        const QJsonArray actions = rule.Array("do");
        // An absent "do" reads as an empty list, so it is refused here too.
        if (actions.isEmpty())
            throw ParseError{rule.Place("do"), "needs at least one action"};
        for (int k = 0; k < actions.size(); ++k)
            parsed.actions.push_back(ReadAction(ObjectReader::Element(actions, k, rule.Place("do")), scenario.timeLimitSeconds));
        scenario.rules.push_back(parsed);
    }
    if (r.Has("earlierRuns"))
        scenario.earlierRuns = ReadEarlierRuns(r, fileName);
    const QJsonArray afterRun = r.Array("afterRun");
    for (int i = 0; i < afterRun.size(); ++i)
        scenario.afterRun.push_back(ReadAfterRunStep(ObjectReader::Element(afterRun, i, "afterRun")));
    // Runs last because the bench file is built from the whole scenario.
    CheckBench(scenario);
    return scenario;
}

QString LineAndColumn(const QByteArray& json, int offset)
{
    const QByteArray before = json.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(offset - before.lastIndexOf('\n'));
    return QString("line %1, column %2").arg(line).arg(column);
}

} // namespace

// Each list is built once, on first call, and returned by reference; ReadAction checks verbs
// against these lists.
const QStringList& OperatorVerbs()
{
    static const QStringList verbs{"placeOnTile", "takeOffTile", "placeOnWhiteReference", "press", "hold", "release", "slide",
                                   "hangOnScreen", "takeOffScreen", "turn", "mount", "unmount", "plug", "unplug", "replug",
                                   "cover", "uncover", "insertChart", "removeChart", "powerOff", "powerOn",
                                   "handsOff", "handsOn"};
    return verbs;
}

const QStringList& StartDeviceTypes()
{
    static const QStringList types{"Tavio", "Vistro", "Gantro", "GantroWithTavio", "Dialto", "Rolvo", "Lumeno"};
    return types;
}

const QStringList& StartServices()
{
    static const QStringList services{"StartGantroWhiteTransfer", "StartTavioLongTermLampTest",
                                      "StartEmergencyRestoreTavio"};
    return services;
}

const QStringList& AfterRunVerbs()
{
    static const QStringList verbs{"openHistory"};
    return verbs;
}

const QStringList& PersonVerbs()
{
    static const QStringList verbs{"ok", "yes", "no", "button", "continue", "abort", "escape", "return", "stop",
                                   "ignore", "type"};
    return verbs;
}

// Failure has three stages: JSON syntax (with line and column), a root that is not an object, and
// content errors from Read. Each message starts with fileName, and error may be null when only the
// result matters.
std::optional<Scenario> ParseScenario(const QByteArray& json, const QString& fileName, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QString("%1: %2: %3").arg(fileName, LineAndColumn(json, parseError.offset), parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (error)
            *error = QString("%1: the scenario must be a JSON object").arg(fileName);
        return std::nullopt;
    }
    try {
        return Read(document.object(), fileName);
    } catch (const ParseError& e) {
        if (error)
            *error = QString("%1: %2: %3").arg(fileName, e.place.isEmpty() ? "top level" : e.place, e.reason);
        return std::nullopt;
    }
}

// A file that cannot be opened is reported with Qt's error text; otherwise all checks are left to
// ParseScenario.
std::optional<Scenario> LoadScenario(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString("%1: cannot be read: %2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    return ParseScenario(file.readAll(), fileName, error);
}

} // namespace Kalvex::Scenario
