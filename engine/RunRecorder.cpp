/*
 * Builds one run's record as the worker goes. Begin resets it and stamps the uid, program version,
 * host, login and UTC start. BeginAttempt and AddStep then append tests, the attempts under each
 * test and the steps under each attempt, in that nesting. Finish stamps the end, the outcome and
 * the suite's instrument facts and returns the record by value. lastTest tells a repeat of the
 * same test object from a new test, so repeats land as further attempts under one test entry.
 */
#include "RunRecorder.h"

#include "SingleTest.h"
#include "TestSuite.h"
#include "Version.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

using namespace Kalvex::History;

namespace {

// USER is tried first, then LOGNAME, then the password database for the real user id. The result
// is an empty string when none of them yields a name.
QString LoginName()
{
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Only leading and trailing newlines go; blanks stay, e.g. "\n  x: Fail\n\n" becomes "  x: Fail".
QString Trimmed(QString text)
{
    while (text.endsWith('\n'))
        text.chop(1);
    while (text.startsWith('\n'))
        text.remove(0, 1);
    return text;
}

} // namespace

void RunRecorder::Begin(const QString& family, const QString& suite)
{
    record = RunRecord();
    lastTest = nullptr;
    record.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.programVersion = Kalvex::ApplicationVersion();
    record.station = QSysInfo::machineHostName();
    record.login = LoginName();
    record.started = QDateTime::currentDateTimeUtc();
    record.suite = suite;
    record.instrument.family = family;
}

void RunRecorder::BeginAttempt(const SingleTest& test)
{
    // A new test entry opens only when the test object differs from the last one, or on the first
    // call. Calling again for the same object adds a second attempt under the same entry, which is
    // how repeats are recorded.
    if (lastTest != &test || record.tests.empty()) {
        record.tests.push_back(TestRecord{test.DeveloperName(), {}});
        lastTest = &test;
    }
    record.tests.back().attempts.emplace_back();
}

void RunRecorder::AddStep(SingleTest& test, bool passed, const QString& userText, const QString& developerText)
{
    std::vector<Measurement> measurements = test.TakeMeasurements();
    // Steps that log nothing (a dialog closed, a pause) are not steps the
    // person or the report knows.
    if (passed && developerText.trimmed().isEmpty() && measurements.empty())
        return;
    // A step may arrive with no attempt open, or from another test. Opening one here means back()
    // below is never taken on an empty list.
    if (record.tests.empty() || lastTest != &test)
        BeginAttempt(test);
    StepRecord step;
    step.developerText = Trimmed(developerText);
    step.userText = Trimmed(userText);
    // E.g. developer text "Lamp check (3.2 V): Fail" gives the name "Lamp check".
    step.name = StepName(step.developerText);
    if (step.name.isEmpty()) // a step that failed without a word: the test's
        step.name = test.DeveloperName();
    // A failed step of an aborted test is recorded as "Aborted" rather than "Fail"; passed always
    // wins.
    step.result = passed ? QStringLiteral("Successful")
                         : test.IsAborted() ? QStringLiteral("Aborted") : QStringLiteral("Fail");
    step.measurements = std::move(measurements);
    record.tests.back().attempts.back().steps.push_back(std::move(step));
}

Kalvex::History::RunRecord RunRecorder::Finish(const QString& outcome, const TestSuite* suite)
{
    // If Finish comes with no Begin, this still stamps a uid, version, host and start time.
    if (record.uid.isEmpty()) // the run ended before it began: no suite
        Begin(record.instrument.family, record.suite);
    record.ended = QDateTime::currentDateTimeUtc();
    record.outcome = outcome;
    if (suite) {
        // InstrumentFacts carries a family field of its own; the family given to Begin is kept
        // over it.
        const QString family = record.instrument.family;
        record.instrument = suite->InstrumentFacts();
        record.instrument.family = family;
        record.instrument.serial = suite->SerialNumber();
    }
    return record;
}

QString RunRecorder::StepName(const QString& developerText)
{
    // Only the first non-empty line counts, cut before the first ": " when that is not at position
    // 0. E.g. "Step one: Successful\nmore" gives "Step one".
    QString line = developerText.trimmed().section('\n', 0, 0).trimmed();
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    if (colon > 0)
        line.truncate(colon);
    // A reading in brackets changes from run to run; the step stays the same.
    static const QRegularExpression reading(QStringLiteral(R"(\s+\([^()]*\)$)"));
    return line.remove(reading);
}
