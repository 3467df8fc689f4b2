/*
 * Reports the table's information as one step per row of a fixed table, plus one step for a list
 * of internal parameters. Each step reads an option by its number and logs a user text and a
 * developer text. Three rows are handled differently: the serial number is handed to the suite,
 * the firmware value becomes a version noted as the instrument's firmware, and the last white
 * transfer is shown as a local date and time. Every step returns true.
 */
#include "GantroTestInfo.h"

#include <QLocale>

namespace {

constexpr int SerialNumber = 44402;
constexpr int Firmware = 44420;
constexpr int LastWhiteTransfer = 3001;

// Pairs an option number with its untranslated label; the label is translated only when its step
// runs.
struct Row
{
    int option;
    const char* label;
};

// The table's information, in the order of the report.
const Row Rows[] = {
    {SerialNumber, QT_TRANSLATE_NOOP("GantroTestInfo", "Serial number Gantro")},
    {Firmware, QT_TRANSLATE_NOOP("GantroTestInfo", "Firmware version")},
    {44101, QT_TRANSLATE_NOOP("GantroTestInfo", "Move speed")},
    {44102, QT_TRANSLATE_NOOP("GantroTestInfo", "Scan speed")},
    {LastWhiteTransfer, QT_TRANSLATE_NOOP("GantroTestInfo", "Last white transfer")},
    {44423, QT_TRANSLATE_NOOP("GantroTestInfo", "Absolute home movements")},
    {44424, QT_TRANSLATE_NOOP("GantroTestInfo", "Absolute movements")},
    {44425, QT_TRANSLATE_NOOP("GantroTestInfo", "Absolute distance")},
    {44427, QT_TRANSLATE_NOOP("GantroTestInfo", "Relative home movements")},
    {44428, QT_TRANSLATE_NOOP("GantroTestInfo", "Relative movements")},
    {44429, QT_TRANSLATE_NOOP("GantroTestInfo", "Relative distance")},
    {44426, QT_TRANSLATE_NOOP("GantroTestInfo", "Resets")},
};

// The controller's parameters support asks for (1006 is not one of them).
QList<int> InternalParameterNumbers()
{
    QList<int> numbers{1001, 1002, 1003, 1004, 1005};
    for (int p = 1007; p <= 1014; ++p)
        numbers << p;
    for (int p = 2001; p <= 2005; ++p)
        numbers << p;
    for (int p = 3000; p <= 3003; ++p)
        numbers << p;
    for (int p = 3100; p <= 3102; ++p)
        numbers << p;
    return numbers;
}

} // namespace

GantroTestInfo::GantroTestInfo(TestSuite* suite)
    : UloSingleTest(tr("Open Gantro instrument"), "Open Gantro instrument", suite)
{
}

void GantroTestInfo::BuildSteps()
{
    for (const Row& row : Rows) {
        const int option = row.option;
        const char* label = row.label;
        // The label is captured untranslated so that tr() finds it under the GantroTestInfo
        // context that QT_TRANSLATE_NOOP marked, while the developer log keeps the English text.
        AddStep([this, option, label] { return Item(option, tr(label), QString::fromLatin1(label)); });
    }
    AddStep(&GantroTestInfo::InternalParameters);
}

QString GantroTestInfo::FirmwareVersion(const QString& value)
{
    bool number = false;
    const uint n = value.toUInt(&number);
    if (!number)
        return QString();
    // The high byte is the major number and the low byte the minor, padded to two digits: 513
    // gives 2.01 and 10 gives 0.10.
    return QString("%1.%2").arg(n / 256).arg(n % 256, 2, 10, QChar('0'));
}

QDateTime GantroTestInfo::TransferTime(const QString& value)
{
    bool number = false;
    qulonglong seconds = value.toULongLong(&number);
    if (!number)
        seconds = 0;
    // A value that is no number becomes 0, the start of 1970 in UTC, which is then shown in local
    // time.
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toLocalTime();
}

bool GantroTestInfo::Item(int option, const QString& userLabel, const QString& developerLabel)
{
    AppendLog(userLabel, developerLabel);
    const QString value = GetOptionById(option, 1024);
    QString userValue = value;
    QString developerValue = value;
    // Only the last white transfer, the serial number and the firmware rows differ from plain
    // logging; every other row shows the raw value to both audiences.
    if (option == LastWhiteTransfer) {
        const QDateTime when = TransferTime(value);
        if (when.isValid()) {
            userValue = QLocale::system().toString(when, QLocale::ShortFormat);
            developerValue = when.toString(Qt::ISODate);
        } else {
            userValue = tr("unknown");
        }
    } else if (option == SerialNumber) {
        OwnerSuite()->SetSerialNumber(value);
    } else if (option == Firmware) {
        const QString version = FirmwareVersion(value);
        // The report names neither a type nor a revision of the table; a
        // firmware that reads as no version is not known.
        OwnerSuite()->NoteInstrument(QString(), QString(), version);
        // With a version, the developer line keeps the raw number as well, for example 2.01 (513).
        if (version.isEmpty()) {
            userValue = tr("unknown");
        } else {
            userValue = version;
            developerValue = QString("%1 (%2)").arg(version, value);
        }
    }
    AppendLog(tr(": ") + userValue, ": " + developerValue);
    return true;
}

bool GantroTestInfo::InternalParameters()
{
    AppendLog(tr("Internal instrument parameters"), "Internal instrument parameters");
    for (int p : InternalParameterNumbers())
        AppendLog(QString(), QString("\n     ID %1 = %2").arg(p).arg(GetOptionById(p, 1024)));
    AppendResult(true);
    return true;
}
