/*
 * RecordDisagreements checks a run record against the developer part of its report, which
 * DeveloperPart cuts off after the last separator line. Test names and each step's developer text
 * are searched with one shared cursor, so they must appear in the record's order. A missing test
 * is told and skipped, and the cursor stays where it was. The repeat count, serial number and
 * library lines are then matched as plain substrings, and each measurement's passed flag is judged
 * again through its Limit.
 */
#include "RecordCheck.h"

#include "Limit.h"

namespace Kalvex::Scenario {

using namespace Kalvex::History;

namespace {

// The developer part: after the last separator line of the report.
QString DeveloperPart(const QString& report)
{
    const QString separator = QStringLiteral("\n**************************\n");
    const qsizetype at = report.lastIndexOf(separator);
    // Without a separator, the whole report is searched.
    return at < 0 ? report : report.mid(at + separator.size());
}

// Finds each line in order from *from on; false at the first one missing.
bool FindLinesInOrder(const QString& text, const QString& lines, qsizetype* from, QString* missing)
{
    for (const QString& line : lines.split('\n')) {
        // Lines are trimmed and blank ones skipped, so indentation and empty lines don't matter;
        // an all-blank text matches without moving *from.
        const QString wanted = line.trimmed();
        if (wanted.isEmpty())
            continue;
        const qsizetype at = text.indexOf(wanted, *from);
        if (at < 0) {
            *missing = wanted;
            return false;
        }
        *from = at + wanted.size();
    }
    return true;
}

Limit LimitOf(const Measurement& m)
{
    return Limit{m.low, m.high, m.lowInclusive, m.highInclusive};
}

} // namespace

QStringList RecordDisagreements(const RunRecord& record, const QString& report)
{
    QStringList problems;
    const QString developer = DeveloperPart(report);
    // A FAIL outcome also agrees with a "*** FAILED with" line.
    if (!developer.contains("*** " + record.outcome + " ***")
        && !(record.outcome == "FAIL" && developer.contains("*** FAILED with")))
        problems << QString("outcome %1 is not the report's").arg(record.outcome);

    qsizetype from = 0;
    int repeats = 0;
    for (const TestRecord& test : record.tests) {
        QString missing;
        if (!FindLinesInOrder(developer, test.name, &from, &missing)) {
            problems << QString("test \"%1\" is not in the report where the record has it").arg(test.name);
            continue;
        }
        // Every attempt after the first counts one repeat, so a test with three attempts adds 2.
        repeats += int(test.attempts.size()) - 1;
        for (size_t a = 0; a < test.attempts.size(); ++a) {
            for (const StepRecord& step : test.attempts[a].steps) {
                if (step.name.isEmpty() && step.measurements.empty())
                    problems << QString("%1: a step without a name").arg(test.name);
                if (!FindLinesInOrder(developer, step.developerText, &from, &missing))
                    problems << QString("%1, attempt %2, step \"%3\": \"%4\" is not in the report in order")
                                    .arg(test.name).arg(a + 1).arg(step.name, missing);
                for (const Measurement& m : step.measurements) {
                    // A measurement with neither bound is told instead of judged; with one bound,
                    // Limit decides, and its verdict must equal the recorded one.
                    if (!m.low && !m.high)
                        problems << QString("%1, step \"%2\": measurement \"%3\" has no limit")
                                        .arg(test.name, step.name, m.name);
                    else if (LimitOf(m).Passes(m.value) != m.passed)
                        problems << QString("%1, step \"%2\": measurement \"%3\" = %4 judged against its own limit")
                                        .arg(test.name, step.name, m.name).arg(m.value);
                }
            }
        }
    }
    // The leading newline limits the count to lines that begin with "Repeating test ".
    if (developer.count("\nRepeating test ") != repeats)
        problems << QString("%1 repeats recorded, %2 in the report").arg(repeats).arg(developer.count("\nRepeating test "));
    if (!record.instrument.serial.isEmpty() && !developer.contains(record.instrument.serial))
        problems << QString("serial number %1 is not in the report").arg(record.instrument.serial);
    for (const auto& [name, version] : record.instrument.libraries) {
        // Each library has to appear as a whole "SDK version name: version" text that ends in a
        // newline.
        if (!developer.contains(QString("SDK version %1: %2\n").arg(name, version)))
            problems << QString("library %1 %2 is not in the report").arg(name, version);
    }
    return problems;
}

} // namespace Kalvex::Scenario
