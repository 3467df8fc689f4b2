/*
 * Reports the instrument's identity and counters, one step per item. Each step writes a name and a
 * value in user and developer wording through AppendItem. Which items appear depends on the
 * hardware revision letter held by the suite, so that letter must be set before BuildSteps. The
 * Type and revision steps fill the type and revision fields, which the firmware step then hands to
 * the suite, so those steps must keep their order. No step returns false. Inspection catches its
 * own errors, but failed number parsing in the lamp, calibration and date steps throws out of
 * them.
 */
#include "UloTestInfo.h"

#include "CheckerException.h"
#include "DeviceDataBlock.h"
#include "UloLibraryText.h"

#include <QDateTime>
#include <QLocale>

#include <boost/lexical_cast.hpp>

using namespace Ombrix::DeviceDriver::Ulo;

UloTestInfo::UloTestInfo(TestSuite* suite)
    : UloSingleTest(tr("Instrument information"), "Instrument information", suite)
{
}

// The letter stored by UloTestOpen. Letters compare as chars, so 'E' > 'D'.
char UloTestInfo::Revision()
{
    return OwnerSuite()->HardwareRevision;
}

// The open-device check happens while building, before any step runs.
void UloTestInfo::BuildSteps()
{
    RequireOpenDevice();
    AddStep(&UloTestInfo::Inspection);
    AddStep(&UloTestInfo::SerialNumber);
    AddStep(&UloTestInfo::Type);
    AddStep([this] {
        revision = GetOption("HWRevision");
        return TextItem(tr("Revision"), "Revision", revision);
    });
    // Relies on the Type and revision steps above having already filled type and revision.
    AddStep([this] {
        const QString firmware = GetOptionById(28001);
        OwnerSuite()->NoteInstrument(type, revision, firmware);
        return TextItem(tr("Firmware version"), "Firmware version", firmware);
    });
    AddStep([this] {
        const QString cpld = GetOptionById(3008);
        // An empty answer shows as a dash.
        return TextItem(tr("CPLD version"), "CPLD version", cpld.isEmpty() ? "-" : cpld);
    });
    AddStep([this] { return TextItem(tr("Dark measurement count"), "Dark measurement count", GetOptionById(10005)); });
    AddStep(&UloTestInfo::LampBurningTime);
    AddStep([this] { return TextItem(tr("Spot measurement count"), "Spot measurement count", GetOptionById(10002)); });
    AddStep([this] { return TextItem(tr("Scan measurement count"), "Scan measurement count", GetOptionById(10003)); });
    AddStep(&UloTestInfo::FactoryCalibration);
    // Revision 'D' adds only the module ID. 'E' or later also adds the supplier and both dates.
    if (Revision() > 'C')
        AddStep([this] { return TextItem(tr("Spectral Module ID"), "Spectral Module ID", GetOptionById(28042)); });
    if (Revision() > 'D') {
        // The quotes make a blank or padded supplier name visible in the report.
        AddStep([this] { return TextItem(tr("Supplier"), "Supplier", "'" + GetOption("SupplierName") + "'"); });
        AddStep([this] { return DateTimeItem(tr("Warranty start date"), "Warranty start date", 13001, false); });
        AddStep([this] { return DateTimeItem(tr("Recertification date"), "Recertification date", 13002, true); });
    }
}

// Writes two log entries, the name and then ": value", so each item reads "Name: value".
void UloTestInfo::AppendItem(const QString& userName, const QString& developerName, const QString& userValue,
                             const QString& developerValue)
{
    AppendLog(userName, developerName);
    AppendLog(tr(": ") + userValue, ": " + developerValue);
}

bool UloTestInfo::TextItem(const QString& userName, const QString& developerName, const QString& value)
{
    AppendItem(userName, developerName, value, value);
    return true;
}

// Reads the memory image and builds an unmarked device record for the SerialNumber option, whose
// encoded block goes into the report notes. If the image is unreadable, the serial is not an
// unsigned number, or the record cannot be built, the error appears in the developer text. The
// step still succeeds, so the rest of the report is written.
bool UloTestInfo::Inspection()
{
    AppendLog(tr("Instrument inspection"), "Instrument inspection");
    try {
        const auto image = ReadMemoryImage(Handle());
        if (!image)
            throw CheckerException(LastErrorDetail());
        const DeviceDataRecord record = TavioRecord(
            *image, boost::lexical_cast<quint32>(GetOption("SerialNumber").toStdString()), false);
        OwnerSuite()->AddReportNote(DeviceDataBlockText("Tavio", record.instrumentNumber, record.Encode()));
        AppendResult(true);
    } catch (const std::exception& e) {
        AppendLog(QString(), ": (" + QString::fromUtf8(e.what()) + ")");
    } catch (...) {
        AppendLog(QString(), ": (Unknown error)");
    }
    return true;
}

// Also hands the serial to the suite, not only to the log.
bool UloTestInfo::SerialNumber()
{
    const QString serial = GetOption("SerialNumber");
    OwnerSuite()->SetSerialNumber(serial);
    return TextItem(tr("Serial number Tavio"), "Serial number Tavio", serial);
}

// Codes 128, 129 and 130 get a name. Any other code is kept as its digits in type, which the
// firmware step passes on.
bool UloTestInfo::Type()
{
    AppendLog(tr("Type"), "Type");
    AppendLog(tr(": "), ": ");
    const QString value = GetOptionById(3012);
    // The record keeps the developer's words, which name an unknown type by its number.
    if (value == "128")
        AppendLog(tr("Tavio"), type = "Tavio");
    else if (value == "129")
        AppendLog(tr("Vistro"), type = "Vistro");
    else if (value == "130")
        AppendLog(tr("Tavio (M2 only)"), type = "Tavio (M2 only)");
    else
        AppendLog(tr("Unknown"), type = value);
    return true;
}

// A value that isn't a number throws out of the step. For example, "354" logs "354.0 seconds".
bool UloTestInfo::LampBurningTime()
{
    const double seconds = boost::lexical_cast<double>(GetOptionById(10004).trimmed().toStdString());
    const QString number = QString::number(seconds, 'f', 1);
    AppendItem(tr("Lamp burning time"), "Lamp burning time",
               tr("%1 seconds", "time in seconds, eg. 354 seconds").arg(number), number + " seconds");
    return true;
}

// Before 'E', 25032019 gives year 2019 (value % 10000), month 3 ((value / 10000) % 100) and day
// 25. From 'E' on, 20190325 gives the same date. Digits that form no real date give an invalid
// QDate.
QDate UloTestInfo::FactoryCalibrationDate(quint32 value, char revision)
{
    if (revision < 'E')
        return QDate(int(value % 10000), int(value / 10000 % 100), int(value / 1000000 % 100));
    return QDate(int(value / 10000 % 10000), int(value / 100 % 100), int(value % 100));
}

bool UloTestInfo::FactoryCalibration()
{
    const QString raw = GetOptionById(1212);
    const QDate date = FactoryCalibrationDate(boost::lexical_cast<quint32>(raw.trimmed().toStdString()), Revision());
    QString developer = date.toString(Qt::ISODate);
    // An invalid date gives an empty ISO string, so the developer text then shows the raw option
    // value instead.
    if (!date.isValid())
        developer += raw;
    AppendItem(tr("Factory calibration"), "Factory calibration", QLocale::system().toString(date, QLocale::ShortFormat),
               developer);
    return true;
}

// Reads the option as seconds since the Unix epoch in UTC and shows it in local time. With
// dashWhenUnset, an empty value or "0" shows a dash. Without it, "0" shows the epoch itself and an
// empty value throws from the cast.
bool UloTestInfo::DateTimeItem(const QString& userName, const QString& developerName, int option,
                               bool dashWhenUnset)
{
    const QString raw = GetOptionById(option).trimmed();
    if (dashWhenUnset && (raw.isEmpty() || raw == "0"))
        return TextItem(userName, developerName, "-");
    const quint64 seconds = boost::lexical_cast<quint64>(raw.toStdString());
    const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toLocalTime();
    AppendItem(userName, developerName, QLocale::system().toString(when, QLocale::ShortFormat),
               when.toString(Qt::ISODate));
    return true;
}
