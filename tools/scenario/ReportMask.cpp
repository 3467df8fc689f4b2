/*
 * MaskedReport makes three regex replacements on a copy. A Platform or Date and Time line, in
 * English or German, keeps its label and loses its value, and any ISO date, with or without a
 * time, becomes "<date>".
 */
#include "ReportMask.h"

#include <QRegularExpression>
#include <QStringList>

namespace Kalvex::Scenario {

QString MaskedReport(const QString& report)
{
    static const QRegularExpression platform(QStringLiteral("^(\\s*(?:Platform|Plattform)\\s*: ).*$"),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression dateTime(QStringLiteral("^(\\s*(?:Date and Time|Datum und Uhrzeit)\\s*: ).*$"),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression isoDate(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}(:\\d{2})?)?\\b"));
    QString masked = report;
    // \1 keeps the captured label and its spacing: "  Platform : x" becomes "  Platform :
    // <platform>".
    masked.replace(platform, QStringLiteral("\\1<platform>"));
    masked.replace(dateTime, QStringLiteral("\\1<date and time>"));
    masked.replace(isoDate, QStringLiteral("<date>"));
    return masked;
}

} // namespace Kalvex::Scenario
