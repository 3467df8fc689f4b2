#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>
#include <vector>

namespace Kalvex::History {

// A value a step judged, with the limit it was judged against. A limit has a
// low and/or a high end, each inclusive or strict; passed is the check's own
// verdict, kept as it was given rather than worked out again.
struct Measurement
{
    QString name;
    double value = 0.0;
    QString unit;
    std::optional<double> low;
    std::optional<double> high;
    bool lowInclusive = true;
    bool highInclusive = true;
    bool passed = true;
};

struct StepRecord
{
    QString name;
    QString result;        // "Successful", "Fail", ... as the step logged it
    QString userText;
    QString developerText;
    std::vector<Measurement> measurements;
};

// One attempt of a test; a repeated test has several.
struct AttemptRecord
{
    std::vector<StepRecord> steps;
};

struct TestRecord
{
    QString name;
    std::vector<AttemptRecord> attempts;

    // How the test ended, by its last attempt: "Fail" or "Aborted" when a
    // step of it did, else "Successful".
    QString Result() const;
};

struct InstrumentRecord
{
    QString family;        // "Tavio", "Gantro", ...
    QString type;          // the device type as the report head names it
    QString serial;
    QString revision;
    QString firmware;
    // Library name and version, as the report head shows them, in order.
    std::vector<std::pair<QString, QString>> libraries;
};

// Everything kept of one finished run: who ran what on which instrument, when,
// with which outcome, and each step with the measurements it judged. Its
// text form is JSON with a format number (docs/records.md).
struct RunRecord
{
    static constexpr int FormatVersion = 1;

    QString uid;           // unique per run: a record sent twice is stored once
    QString programVersion;
    QString station;       // host name
    QString login;
    QDateTime started;     // UTC
    QDateTime ended;       // UTC
    QString suite;
    QString outcome;       // "PASS", "FAIL" or "ABORT"
    InstrumentRecord instrument;
    std::vector<TestRecord> tests;
    QString report;        // the two-part text report, as it is saved

    QJsonObject ToJson() const;
    QByteArray ToJsonText() const;
    // The record in a JSON object, or nothing and why: a record of a newer
    // format, a missing or mistyped key, a time that is not UTC ISO 8601.
    static std::optional<RunRecord> FromJson(const QJsonObject& object, QString* error);
    static std::optional<RunRecord> FromJsonText(const QByteArray& text, QString* error);

    // Every measurement of the run, with the test and step it belongs to.
    struct Located
    {
        const TestRecord* test;
        int attempt;
        const StepRecord* step;
        const Measurement* measurement;
    };
    std::vector<Located> AllMeasurements() const;
};

} // namespace Kalvex::History

Q_DECLARE_METATYPE(Kalvex::History::RunRecord)
