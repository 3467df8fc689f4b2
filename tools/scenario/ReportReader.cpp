/*
 * ReadReport unifies line ends and finds the lines of 26 asterisks. It takes the developer part
 * from the first of them to the second, or to the end of the file. A device-data block in that
 * part goes to RestoreFile::Parse. ReadPart then walks a part's lines once, steered by a few
 * flags: the first non-blank line is the suite, indented lines belong to the current test, and
 * unindented lines after a blank are test names, tips, repeat notices or the closing verdict.
 * SplitStep divides each indented line into name, result and detail.
 */
#include "ReportReader.h"

#include "RestoreFile.h"

#include <QRegularExpression>

namespace Kalvex::Scenario {

namespace {

using Ombrix::DeviceDriver::Ulo::RestoreFile;

const QString kSeparator(26, QChar('*'));

bool IsIndented(const QString& line)
{
    return line.startsWith(' ') || line.startsWith('\t');
}

// A step's line: the name, ": ", the result word, and what the step added.
// The name may hold ": " itself ("Restore file: 'x.dump': Fail"), so the
// last result word counts; some steps write their detail right after it.
void SplitStep(ReportLine& line, const QString& passed, const QString& failed)
{
    // For the person's part no result words are given: its lines keep an empty name and result and
    // never count as steps.
    if (passed.isEmpty())
        return;
    // The greedy first group makes the last result word the split point: "Restore file: 'x.dump':
    // Fail (crc)" gives the name "Restore file: 'x.dump'", the result "Fail" and the detail
    // "(crc)".
    const QRegularExpression step("^(.*): (" + QRegularExpression::escape(passed) + "|"
                                  + QRegularExpression::escape(failed) + ")(.*)$");
    const QRegularExpressionMatch match = step.match(line.text);
    line.name = line.text;
    if (!match.hasMatch())
        return;
    line.name = match.captured(1);
    // The stored result is always "Successful" or "Fail", whatever words were matched.
    line.result = match.captured(2) == passed ? QStringLiteral("Successful") : QStringLiteral("Fail");
    line.detail = match.captured(3).trimmed();
}

ReportPart ReadPart(const QStringList& lines, int firstLine, const QString& passed, const QString& failed)
{
    static const QRegularExpression closing("^\\*\\*\\* (\\S+) \\*\\*\\*$");
    static const QRegularExpression repeating("^\\S.*\\.\\.\\.$");
    ReportPart part;
    part.text = lines;
    part.firstLine = firstLine;
    // Test names, tips and repeat notices are only taken right after a blank line. The suite line
    // clears this flag, so a line directly below the suite is not a test.
    bool afterBlank = true;
    bool inTip = false;
    bool repeatedNext = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& raw = lines[i];
        const int number = firstLine + i;
        if (raw.trimmed().isEmpty()) {
            afterBlank = true;
            inTip = false;
            continue;
        }
        if (part.suite.isEmpty()) {
            part.suite = raw.trimmed();
            part.suiteLine = number;
            afterBlank = false;
            continue;
        }
        // Inside a tip, indented lines fall through to the checks below, and with afterBlank false
        // they are dropped.
        if (IsIndented(raw) && !inTip) {
            // Indented lines that come before any test name go into a nameless test, so they are
            // not lost.
            if (part.tests.empty())
                part.tests.push_back({number, QString(), false, {}});
            ReportLine line;
            line.number = number;
            line.text = raw.trimmed();
            SplitStep(line, passed, failed);
            part.tests.back().lines.push_back(line);
            afterBlank = false;
            continue;
        }
        const QString text = raw.trimmed();
        const QRegularExpressionMatch end = closing.match(text);
        if (end.hasMatch()) {
            part.closing = end.captured(1);
            // A closing line counts wherever it stands, and a later one replaces an earlier one.
            part.closingLine = number;
        } else if (afterBlank && (text.endsWith(':') || inTip)) {
            // "Tip:" and its lines: advice, not a test.
            inTip = true;
        } else if (afterBlank && repeating.match(text).hasMatch() && i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty()
                   && !IsIndented(lines[i + 1])) {
            // "Repeating test 2..." right above the test's name again.
            ++part.repeats;
            repeatedNext = true;
            // The notice must be followed directly by an unindented, non-blank line, and keeping
            // afterBlank true lets that line become the test, marked repeated.
            afterBlank = true;
            continue;
        } else if (afterBlank && !inTip) {
            part.tests.push_back({number, text, repeatedNext, {}});
            repeatedNext = false;
        }
        afterBlank = false;
    }
    return part;
}

QStringList Lines(const QString& text)
{
    QString unified = text;
    // "\r\n" is replaced first, so a Windows line end gives one break and not two.
    unified.replace("\r\n", "\n");
    unified.replace('\r', '\n');
    return unified.split('\n');
}

} // namespace

// The pointers point into this part's vectors and stay valid only while the part is unchanged.
std::vector<const ReportLine*> ReportPart::Steps() const
{
    std::vector<const ReportLine*> steps;
    for (const ReportTest& test : tests) {
        for (const ReportLine& line : test.lines) {
            if (line.IsStep())
                steps.push_back(&line);
        }
    }
    return steps;
}

QString ReportPart::Value(const QString& keyStart) const
{
    for (const ReportTest& test : tests) {
        for (const ReportLine& line : test.lines) {
            const int colon = line.text.indexOf(": ");
            // Step lines count too, and the value starts after the first ": ": with keyStart
            // "Serial", the line "Serial number: 12 34" gives "12 34".
            if (colon > 0 && line.text.startsWith(keyStart))
                return line.text.mid(colon + 2).trimmed();
        }
    }
    return QString();
}

std::optional<SavedReport> ReadReport(const QByteArray& bytes, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.trimmed().isEmpty())
        return refuse("the file is empty");
    // The BOM is dropped before decoding; fromUtf8 turns invalid bytes into replacement
    // characters, which the next check refuses.
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (text.contains(QChar(0)) || text.contains(QChar::ReplacementCharacter))
        return refuse("the file is no text report (it holds bytes that are no UTF-8 text)");
    const QStringList lines = Lines(text);

    // The person's part, the separator, the developer's part, the separator.
    std::vector<int> separators;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == kSeparator)
            separators.push_back(i);
    }
    if (separators.empty())
        return refuse("no line of 26 asterisks between the person's and the developer's part: this is no report saved by "
                      "Kalvex");
    const int devFrom = separators[0] + 1;
    // Without a second separator, the developer part runs to the end of the file.
    const int devTo = separators.size() > 1 ? separators[1] : int(lines.size());

    SavedReport report;
    // The Tavio's stored data: a damaged block is refused rather than
    // replayed as some other memory.
    int blockBegin = -1;
    int blockEnd = -1;
    for (int i = devFrom; i < devTo; ++i) {
        // The first BEGIN line and the last END line bound the block.
        if (lines[i].trimmed().startsWith("<DEVICE_DATA_BEGIN") && blockBegin < 0)
            blockBegin = i;
        if (lines[i].trimmed().startsWith("<DEVICE_DATA_END"))
            blockEnd = i;
    }
    if (blockBegin >= 0) {
        const QStringList block = lines.mid(blockBegin, (blockEnd >= blockBegin ? blockEnd : devTo - 1) - blockBegin + 1);
        const RestoreFile parsed = RestoreFile::Parse(block.join('\n').toUtf8());
        if (!parsed.IsValid()) {
            static const QRegularExpression relativeLine("^line (\\d+)");
            QString detail = parsed.detail;
            const QRegularExpressionMatch at = relativeLine.match(detail);
            // The parser's "line N" is shifted by the block's index; without one, the block's
            // first file line is named.
            const int line = at.hasMatch() ? blockBegin + at.captured(1).toInt() : blockBegin + 1;
            if (at.hasMatch())
                detail = detail.mid(at.capturedLength()).remove(QRegularExpression("^[:,]\\s*"));
            return refuse(QString("line %1: the device-data block is refused: %2%3")
                              .arg(line)
                              .arg(Ombrix::DeviceDriver::Ulo::RestoreProblemText(parsed.problem),
                                   detail.isEmpty() ? QString() : " (" + detail + ")"));
        }
        report.deviceData = parsed.record;
        report.deviceDataNumber = parsed.number;
    }

    // Reading stops at the block, so its lines are not taken as tests, and lines after it are not
    // read.
    const int partEnd = blockBegin >= 0 ? blockBegin : devTo;
    // File lines count from 1, so the part's first line is devFrom + 1.
    report.developer = ReadPart(lines.mid(devFrom, partEnd - devFrom), devFrom + 1, "Successful", "Fail");
    if (report.developer.suite.isEmpty())
        return refuse(QString("line %1: the developer's part after the asterisks is empty").arg(devFrom + 1));
    report.user = ReadPart(lines.mid(0, separators[0]), 1, QString(), QString());
    return report;
}

} // namespace Kalvex::Scenario
