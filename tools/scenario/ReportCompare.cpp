/*
 * CompareReports turns each part into rows holding the test, the masked and whitespace-simplified
 * step name, and the result, then adds a row for the closing line. Rows are compared by position.
 * Lines without a result and the details after a result are left out. One missing step shifts
 * every later row, so each later position is told as a difference.
 */
#include "ReportCompare.h"

#include "ReportMask.h"

#include <algorithm>

namespace Kalvex::Scenario {

namespace {

QString Comparable(const QString& text)
{
    return MaskedReport(text).simplified();
}

} // namespace

QStringList CompareReports(const ReportPart& wanted, const ReportPart& got)
{
    struct Row
    {
        QString test;
        QString step;
        QString result;
    };
    auto rows = [](const ReportPart& part) {
        std::vector<Row> all;
        for (const ReportTest& test : part.tests) {
            for (const ReportLine& line : test.lines) {
                if (line.IsStep())
                    all.push_back({test.name, Comparable(line.name), line.result});
            }
        }
        all.push_back({QString(), "closing line", part.closing});
        return all;
    };
    const std::vector<Row> a = rows(wanted);
    const std::vector<Row> b = rows(got);
    QStringList differences;
    // The suites are compared masked but shown as read.
    if (Comparable(wanted.suite) != Comparable(got.suite))
        differences << QString("suite: '%1' in the report, '%2' in the replay").arg(wanted.suite, got.suite);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Rows past the end of the shorter list read "(nothing)": with 5 rows against 3, steps 4
        // and 5 show "(nothing)" for the replay.
        const QString left = i < a.size() ? a[i].test + " / " + a[i].step + ": " + a[i].result : QString("(nothing)");
        const QString right = i < b.size() ? b[i].test + " / " + b[i].step + ": " + b[i].result : QString("(nothing)");
        if (left != right)
            differences << QString("step %1: report '%2', replay '%3'").arg(i + 1).arg(left, right);
    }
    return differences;
}

} // namespace Kalvex::Scenario
