/*
 * Turns a run record into the JSON form kept in the queue and the store, and reads it back. The
 * writer builds the nesting test, attempt, step, measurement with the helper ToJson overloads and
 * ArrayOf. The Reader walks the same shape, checks each key's type, and keeps only the first
 * problem together with the path to it. Once it has failed, every loop stops early and FromJson
 * returns nothing. Measurement values that JSON cannot hold travel as their names, and
 * ReadMeasurement turns those names back into numbers.
 */
#include "RunRecord.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace Kalvex::History {

namespace {

// Called only for values that are not finite; NaN is tested first because NaN > 0 is false, so
// only a real infinity reaches the sign test.
QString NonFiniteName(double value)
{
    return std::isnan(value) ? QStringLiteral("NaN") : value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

// Converting to UTC makes the text end in "Z", which Reader::Time requires; an invalid time is
// written as empty text.
QString UtcText(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QJsonObject ToJson(const Measurement& m)
{
    // JSON has no NaN or infinity: a value an instrument gave as one is kept
    // as its name, so the record stays readable and shows what was measured.
    const QJsonValue value = std::isfinite(m.value) ? QJsonValue(m.value) : QJsonValue(NonFiniteName(m.value));
    // Unit and the two limits are written only when set; each inclusive flag goes only with its
    // limit, and on reading a missing flag defaults to true.
    QJsonObject object{{"name", m.name}, {"value", value}, {"passed", m.passed}};
    if (!m.unit.isEmpty())
        object["unit"] = m.unit;
    if (m.low) {
        object["low"] = *m.low;
        object["lowInclusive"] = m.lowInclusive;
    }
    if (m.high) {
        object["high"] = *m.high;
        object["highInclusive"] = m.highInclusive;
    }
    return object;
}

// Converts each item in order, so the JSON list keeps the vector's order and the attempt index is
// the position in the list.
template <class T, class F>
QJsonArray ArrayOf(const std::vector<T>& items, F convert)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(convert(item));
    return array;
}

QJsonObject ToJson(const StepRecord& s)
{
    return QJsonObject{{"name", s.name},
                       {"result", s.result},
                       {"user", s.userText},
                       {"developer", s.developerText},
                       {"measurements", ArrayOf(s.measurements, [](const Measurement& m) { return ToJson(m); })}};
}

QJsonObject ToJson(const TestRecord& test)
{
    const QJsonArray attempts = ArrayOf(test.attempts, [](const AttemptRecord& attempt) {
        return QJsonObject{{"steps", ArrayOf(attempt.steps, [](const StepRecord& s) { return ToJson(s); })}};
    });
    return QJsonObject{{"name", test.name}, {"attempts", attempts}};
}

// Reads a record's keys and remembers the first problem with the path to
// it ("tests[2].attempts[0].steps[1].name: missing"), so that a person can
// find it in the file.
class Reader
{
public:
    explicit Reader(QString* error) : error(error) {}

    bool Failed() const { return failed; }

    // An optional key that is absent gives empty text, but one that is present with any other
    // type, null included, still fails as "not a text".
    QString Text(const QJsonObject& object, const QString& key, const QString& path, bool required = true)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() && !required)
            return QString();
        // The comma operator records the failure and then returns empty text, so the caller goes
        // on and the Reader's flag carries the failure.
        if (!value.isString())
            return Fail(path + key, value.isUndefined() ? "missing" : "not a text"), QString();
        return value.toString();
    }
    double Number(const QJsonObject& object, const QString& key, const QString& path)
    {
        const QJsonValue value = object.value(key);
        if (!value.isDouble())
            return Fail(path + key, value.isUndefined() ? "missing" : "not a number"), 0.0;
        return value.toDouble();
    }
    // An absent or null key means no limit; anything else must be a number, for example "low": "x"
    // fails at path + "low".
    std::optional<double> OptionalNumber(const QJsonObject& object, const QString& key, const QString& path)
    {
        if (!object.contains(key) || object.value(key).isNull())
            return std::nullopt;
        return Number(object, key, path);
    }
    // An absent flag takes the caller's default; a flag of the wrong type fails and also returns
    // that default.
    bool Flag(const QJsonObject& object, const QString& key, const QString& path, bool otherwise)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return otherwise;
        if (!value.isBool())
            return Fail(path + key, "not true or false"), otherwise;
        return value.toBool();
    }
    QDateTime Time(const QJsonObject& object, const QString& key, const QString& path)
    {
        const QString text = Text(object, key, path);
        // After any earlier failure, which need not come from this key, nothing is parsed and no
        // second error replaces the first.
        if (failed)
            return {};
        QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
        // Only a "Z" suffix parses as UTC; "…T08:15:00.000+01:00" gives an offset time and text
        // without a suffix gives local time, and both are refused.
        if (!time.isValid() || time.timeSpec() != Qt::UTC)
            return Fail(path + key, "not a UTC time (2026-12-09T08:15:00.000Z)"), QDateTime();
        return time;
    }
    // On failure an empty object is returned, so later reads from it also fail, but only the first
    // failure is kept.
    QJsonObject Object(const QJsonValue& value, const QString& where)
    {
        if (!value.isObject())
            Fail(where, value.isUndefined() ? "missing" : "not an object");
        return value.toObject();
    }
    QJsonArray Array(const QJsonObject& object, const QString& key, const QString& path)
    {
        const QJsonValue value = object.value(key);
        if (!value.isArray())
            Fail(path + key, value.isUndefined() ? "missing" : "not a list");
        return value.toArray();
    }

    // The first failure wins and later calls change nothing; error may be null, and then only the
    // flag is set.
    void Fail(const QString& where, const QString& what)
    {
        if (failed)
            return;
        failed = true;
        if (error)
            *error = where + ": " + what;
    }

private:
    QString* error;
    bool failed = false;
};

Measurement ReadMeasurement(Reader& r, const QJsonObject& o, const QString& path)
{
    Measurement m;
    m.name = r.Text(o, "name", path);
    // A text value counts only when it is one of the three names; any other text goes to Number,
    // which reports "not a number".
    if (const QJsonValue value = o.value("value"); value.isString()) {
        const QString name = value.toString();
        if (name == "NaN")
            m.value = std::numeric_limits<double>::quiet_NaN();
        else if (name == "Infinity" || name == "-Infinity")
            m.value = name.startsWith('-') ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
        else
            m.value = r.Number(o, "value", path);
    } else {
        m.value = r.Number(o, "value", path);
    }
    m.unit = r.Text(o, "unit", path, false);
    m.low = r.OptionalNumber(o, "low", path);
    m.high = r.OptionalNumber(o, "high", path);
    // The default of true matches the writer, which leaves out a flag together with its missing
    // limit.
    m.lowInclusive = r.Flag(o, "lowInclusive", path, true);
    m.highInclusive = r.Flag(o, "highInclusive", path, true);
    m.passed = r.Flag(o, "passed", path, true);
    return m;
}

StepRecord ReadStep(Reader& r, const QJsonObject& o, const QString& path)
{
    StepRecord step;
    step.name = r.Text(o, "name", path);
    step.result = r.Text(o, "result", path);
    step.userText = r.Text(o, "user", path, false);
    step.developerText = r.Text(o, "developer", path, false);
    // Measurements may be absent, but a key that is present and is not a list fails.
    const QJsonArray measurements = o.contains("measurements") ? r.Array(o, "measurements", path) : QJsonArray();
    // Stops at the first failure so that a bad entry does not produce further reads.
    for (int i = 0; i < measurements.size() && !r.Failed(); ++i) {
        const QString where = QString("%1measurements[%2]").arg(path).arg(i);
        step.measurements.push_back(ReadMeasurement(r, r.Object(measurements[i], where), where + "."));
    }
    return step;
}

TestRecord ReadTest(Reader& r, const QJsonObject& o, const QString& path)
{
    TestRecord test;
    test.name = r.Text(o, "name", path);
    const QJsonArray attempts = r.Array(o, "attempts", path);
    for (int a = 0; a < attempts.size() && !r.Failed(); ++a) {
        const QString where = QString("%1attempts[%2]").arg(path).arg(a);
        const QJsonObject attempt = r.Object(attempts[a], where);
        AttemptRecord record;
        const QJsonArray steps = r.Array(attempt, "steps", where + ".");
        for (int s = 0; s < steps.size() && !r.Failed(); ++s) {
            // The paths add up: test 2, attempt 0, step 1 with no name gives
            // "tests[2].attempts[0].steps[1].name: missing".
            const QString stepPath = QString("%1.steps[%2]").arg(where).arg(s);
            record.steps.push_back(ReadStep(r, r.Object(steps[s], stepPath), stepPath + "."));
        }
        test.attempts.push_back(std::move(record));
    }
    return test;
}

} // namespace

QJsonObject RunRecord::ToJson() const
{
    QJsonArray libraryList;
    for (const auto& [name, version] : instrument.libraries)
        libraryList.append(QJsonObject{{"name", name}, {"version", version}});
    const QJsonObject instrumentObject{{"family", instrument.family},     {"type", instrument.type},
                                       {"serial", instrument.serial},     {"revision", instrument.revision},
                                       {"firmware", instrument.firmware}, {"libraries", libraryList}};
    // Qualified, because inside the member ToJson the bare name would find the member and hide the
    // free overloads.
    const QJsonArray testList = ArrayOf(tests, [](const TestRecord& test) { return History::ToJson(test); });
    // The format number is what FromJson checks first; the times are UTC text, or empty when
    // invalid.
    return QJsonObject{{"format", FormatVersion},
                       {"uid", uid},
                       {"programVersion", programVersion},
                       {"station", station},
                       {"login", login},
                       {"started", UtcText(started)},
                       {"ended", UtcText(ended)},
                       {"suite", suite},
                       {"outcome", outcome},
                       {"instrument", instrumentObject},
                       {"tests", testList},
                       {"report", report}};
}

QByteArray RunRecord::ToJsonText() const
{
    return QJsonDocument(ToJson()).toJson(QJsonDocument::Indented);
}

std::optional<RunRecord> RunRecord::FromJson(const QJsonObject& object, QString* error)
{
    Reader r(error);
    const QJsonValue format = object.value("format");
    // The format must be a number of at least 1; a missing format or one of another type is
    // refused before any other key is read.
    if (!format.isDouble() || format.toInt() < 1) {
        r.Fail("format", "missing or not a record format number");
        return std::nullopt;
    }
    // A newer format is refused outright; older formats down to 1 are read with the same rules.
    if (format.toInt() > FormatVersion) {
        r.Fail("format", QString("%1 is newer than this program reads (%2)").arg(format.toInt()).arg(FormatVersion));
        return std::nullopt;
    }
    RunRecord record;
    // Required: uid, programVersion, started, ended, suite, outcome, instrument.family and tests;
    // station, login, the other instrument fields and report may be absent.
    record.uid = r.Text(object, "uid", QString());
    record.programVersion = r.Text(object, "programVersion", QString());
    record.station = r.Text(object, "station", QString(), false);
    record.login = r.Text(object, "login", QString(), false);
    record.started = r.Time(object, "started", QString());
    record.ended = r.Time(object, "ended", QString());
    record.suite = r.Text(object, "suite", QString());
    record.outcome = r.Text(object, "outcome", QString());
    const QJsonObject instrument = r.Object(object.value("instrument"), "instrument");
    record.instrument.family = r.Text(instrument, "family", "instrument.");
    record.instrument.type = r.Text(instrument, "type", "instrument.", false);
    record.instrument.serial = r.Text(instrument, "serial", "instrument.", false);
    record.instrument.revision = r.Text(instrument, "revision", "instrument.", false);
    record.instrument.firmware = r.Text(instrument, "firmware", "instrument.", false);
    const QJsonArray libraries = instrument.contains("libraries") ? r.Array(instrument, "libraries", "instrument.")
                                                                  : QJsonArray();
    for (int i = 0; i < libraries.size() && !r.Failed(); ++i) {
        const QString where = QString("instrument.libraries[%1]").arg(i);
        const QJsonObject library = r.Object(libraries[i], where);
        // A library entry needs both a name and a version.
        record.instrument.libraries.emplace_back(r.Text(library, "name", where + "."),
                                                 r.Text(library, "version", where + "."));
    }
    record.report = r.Text(object, "report", QString(), false);
    const QJsonArray tests = r.Array(object, "tests", QString());
    for (int i = 0; i < tests.size() && !r.Failed(); ++i) {
        const QString where = QString("tests[%1]").arg(i);
        record.tests.push_back(ReadTest(r, r.Object(tests[i], where), where + "."));
    }
    // Checked last so it cannot hide an earlier error; an empty uid passes Text but would break
    // the one-record-per-run rule.
    if (!r.Failed() && record.uid.isEmpty())
        r.Fail("uid", "empty");
    // Any failure discards the partly filled record.
    if (r.Failed())
        return std::nullopt;
    return record;
}

std::optional<RunRecord> RunRecord::FromJsonText(const QByteArray& text, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    // The message names the parser's error and the byte offset where it occurred.
    if (parse.error != QJsonParseError::NoError) {
        if (error)
            *error = QString("not JSON (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset);
        return std::nullopt;
    }
    // Valid JSON that is an array or a single value is refused.
    if (!document.isObject()) {
        if (error)
            *error = "not a run record (a JSON object)";
        return std::nullopt;
    }
    return FromJson(document.object(), error);
}

// Only the last attempt counts, so a test that failed and then passed on a retry is "Successful";
// the first "Fail" or "Aborted" step in order decides, and a test with no attempts is
// "Successful".
QString TestRecord::Result() const
{
    if (!attempts.empty()) {
        for (const StepRecord& step : attempts.back().steps) {
            if (step.result == "Fail" || step.result == "Aborted")
                return step.result;
        }
    }
    return QStringLiteral("Successful");
}

// The pointers point into this record and stay valid only while it lives unchanged; attempt is the
// zero-based index within the test.
std::vector<RunRecord::Located> RunRecord::AllMeasurements() const
{
    std::vector<Located> all;
    for (const TestRecord& test : tests) {
        for (int a = 0; a < int(test.attempts.size()); ++a) {
            for (const StepRecord& step : test.attempts[size_t(a)].steps) {
                for (const Measurement& m : step.measurements)
                    all.push_back({&test, a, &step, &m});
            }
        }
    }
    return all;
}

} // namespace Kalvex::History
