#pragma once

#include "DeviceDataBlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Kalvex::Scenario {

// One indented line of a test: a step with its result, or a value the test
// reports (an instrument's serial number, "Prepare ..." before a wait).
struct ReportLine
{
    int number = 0;   // in the file, from 1
    QString text;     // without its indentation
    QString name;     // before ": Successful" or ": Fail"; the whole text for a line without
    QString result;   // "Successful", "Fail" or empty
    QString detail;   // what follows the result
    bool IsStep() const { return !result.isEmpty(); }
};

struct ReportTest
{
    int number = 0; // the line of its name
    QString name;
    bool repeated = false; // it follows "Repeating test N..."
    std::vector<ReportLine> lines;
};

// One of the report's two parts, as the run logged it.
struct ReportPart
{
    int suiteLine = 0;
    QString suite; // its first line: the suite's name
    std::vector<ReportTest> tests;
    int repeats = 0;  // "Repeating test..." lines
    QString closing;  // "PASS", "FAIL", "ABORT"; empty when the run's end was cut off
    int closingLine = 0;
    // Every line of the part, for texts that only a line search finds.
    QStringList text;
    int firstLine = 0; // the file's line number of text[0]

    // The steps with a result, in order.
    std::vector<const ReportLine*> Steps() const;
    // The value of the first indented "key: value" line whose key starts so.
    QString Value(const QString& keyStart) const;
};

// A report saved by Kalvex, read back: the person's part (translated), the
// developer's part (always English) and the Tavio's stored data where the
// report carries it.
struct SavedReport
{
    ReportPart user;
    ReportPart developer;
    std::optional<Ombrix::DeviceDriver::Ulo::DeviceDataRecord> deviceData;
    quint32 deviceDataNumber = 0;
};

// Reads a saved report (either line end, with or without a BOM). On failure
// returns nothing and sets error to the reason, naming the line where there
// is one.
std::optional<SavedReport> ReadReport(const QByteArray& bytes, QString* error);

} // namespace Kalvex::Scenario
