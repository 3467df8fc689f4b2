/*
 * Parses a restore file into one device-data record, running from the cheapest checks to the
 * deepest and refusing at the first that fails, with a Problem and an English detail that gives
 * 1-based line numbers. The text checks come first: size, emptiness, exactly one begin line, the
 * begin line's form, a matching end line, and Base64 lines of the lengths DeviceDataBlockText
 * writes. The decoded bytes are then checked as a record: name, CRC, version, lengths through
 * DeviceDataRecord::Decode, device type, and the instrument number in the block, the record and
 * the memory image. The two text functions map each Problem to a translated sentence and a short
 * English phrase.
 */
#include "RestoreFile.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QtEndian>

namespace Ombrix::DeviceDriver::Ulo {

namespace {

const QByteArray kBegin = QByteArrayLiteral("<DEVICE_DATA_BEGIN");
const QByteArray kEnd = QByteArrayLiteral("<DEVICE_DATA_END");
const QByteArray kFormatName = QByteArrayLiteral("KalvexDeviceData");
constexpr quint16 kTavio = 1;

// A refusal sets only the problem and the detail; number and record keep their defaults.
RestoreFile Refuse(RestoreFile::Problem problem, const QString& detail = QString())
{
    RestoreFile file;
    file.problem = problem;
    file.detail = detail;
    return file;
}

bool IsBase64Text(const QByteArray& line, bool last)
{
    qsizetype padding = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '=') {
            ++padding;
            continue;
        }
        // Padding only closes the last line.
        if (padding > 0)
            return false;
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                              || c == '/';
        if (!alphabet)
            return false;
    }
    // At most two '=' are allowed, and only at the end of the last line; any other line must have
    // none.
    return padding == 0 || (last && padding <= 2);
}

} // namespace

RestoreFile RestoreFile::Parse(const QByteArray& bytes)
{
    using P = Problem;
    if (bytes.size() > kMaximumSize)
        return Refuse(P::TooLarge, QString("%1 bytes").arg(bytes.size()));
    if (bytes.trimmed().isEmpty())
        return Refuse(P::Empty);

    // Lines without their line ends and the report's indentation.
    QList<QByteArray> lines = bytes.split('\n');
    // Trimming drops the '\r' of Windows line ends as well as indentation.
    for (QByteArray& line : lines)
        line = line.trimmed();

    qsizetype begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A prefix match, so a damaged begin line still counts and is refused as BadLine below
        // rather than as NoBlock.
        if (!lines[i].startsWith(kBegin))
            continue;
        // A second begin line anywhere refuses the file, even when the first block is intact.
        if (begin >= 0)
            return Refuse(P::SeveralBlocks, QString("begin lines %1 and %2").arg(begin + 1).arg(i + 1));
        begin = i;
    }
    if (begin < 0)
        return Refuse(P::NoBlock);

    // Ten digits can still exceed 32 bits; the range check below refuses, for example, 9999999999.
    static const QRegularExpression beginLine(QStringLiteral("^<DEVICE_DATA_BEGIN ([A-Za-z]+) (\\d{1,10}) >$"));
    const QRegularExpressionMatch head = beginLine.match(QString::fromLatin1(lines[begin]));
    if (!head.hasMatch())
        return Refuse(P::BadLine, QString("line %1: not a begin line").arg(begin + 1));
    const QString typeWord = head.captured(1);
    bool numberOk = false;
    const qulonglong number = head.captured(2).toULongLong(&numberOk);
    if (!numberOk || number > 0xFFFFFFFFull)
        return Refuse(P::BadLine, QString("line %1: instrument number out of range").arg(begin + 1));

    qsizetype end = -1;
    // The first end line after the begin line closes the block; end lines before it are ignored.
    for (qsizetype i = begin + 1; i < lines.size() && end < 0; ++i) {
        if (lines[i].startsWith(kEnd))
            end = i;
    }
    if (end < 0)
        return Refuse(P::Truncated, "no end line");
    // After trimming, the end line must equal the text rebuilt from the type word and the number
    // as parsed, with the number in plain decimal.
    const QByteArray expectedEnd = (QString(kEnd) + QString(" %1 %2 >").arg(typeWord).arg(number)).toLatin1();
    if (lines[end] != expectedEnd)
        return Refuse(P::Inconsistent, QString("line %1: the end line names another instrument").arg(end + 1));
    if (end == begin + 1)
        return Refuse(P::Truncated, "no Base64 lines");

    QByteArray base64;
    for (qsizetype i = begin + 1; i < end; ++i) {
        const QByteArray& line = lines[i];
        const bool last = i == end - 1;
        // Every line but the last has exactly 72 characters. The last has 1 to 72, a multiple of
        // 4, so 136 characters arrive as 72 then 64.
        const bool lengthOk = last ? (!line.isEmpty() && line.size() <= kLineLength && line.size() % 4 == 0)
                                   : line.size() == kLineLength;
        if (!lengthOk)
            return Refuse(P::BadLine, QString("line %1: %2 characters").arg(i + 1).arg(line.size()));
        if (!IsBase64Text(line, last))
            return Refuse(P::BadLine, QString("line %1: not Base64").arg(i + 1));
        base64 += line;
    }
    // Decoding aborts on any error that the per-line checks let through.
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Refuse(P::BadLine, "not Base64");
    const QByteArray& raw = decoded.decoded;

    // The record: its name, then its CRC (whatever its version, the CRC
    // closes it), then its version and lengths. The shortest header is
    // that of version 1.
    constexpr qsizetype headerSize = 16 + 2 + 2 + 4 + 4;
    // The name is checked before the size, so foreign Base64 is NotARecord rather than Truncated.
    if (!raw.startsWith(kFormatName))
        return Refuse(P::NotARecord);
    if (raw.size() < headerSize + 4 + 4)
        return Refuse(P::Truncated, QString("record of %1 bytes").arg(raw.size()));
    const quint32 storedCrc = qFromLittleEndian<quint32>(raw.constData() + raw.size() - 4);
    const quint32 crc = Crc32(raw.left(raw.size() - 4));
    if (storedCrc != crc)
        return Refuse(P::Damaged, QString("CRC %1 stored, %2 computed")
                                      .arg(storedCrc, 8, 16, QChar('0'))
                                      .arg(crc, 8, 16, QChar('0')));
    // The version is read only after the CRC matched, so a changed version byte reports Damaged,
    // not UnknownVersion.
    const quint16 version = qFromLittleEndian<quint16>(raw.constData() + 16);
    if (!DeviceDataRecord::IsKnownVersion(version))
        return Refuse(P::UnknownVersion, QString("version %1").arg(version));
    // Decode repeats the name, CRC and version checks, which have already passed here, so its
    // refusal comes from the flags or the lengths.
    const auto record = DeviceDataRecord::Decode(raw);
    if (!record)
        return Refuse(P::Truncated, "the record's lengths do not add up");
    // Both the record's device type and the block's type word must name a Tavio.
    if (record->deviceType != kTavio || typeWord != "Tavio")
        return Refuse(P::NotATavio, QString("device type %1, '%2'").arg(record->deviceType).arg(typeWord));
    if (record->instrumentNumber != number)
        return Refuse(P::Inconsistent,
                      QString("block of %1, record of %2").arg(number).arg(record->instrumentNumber));
    const quint32 inImage = InstrumentNumberIn(record->image);
    // 0 means the image holds no readable number and is accepted; only a different nonzero number
    // refuses.
    if (inImage != 0 && inImage != number)
        return Refuse(P::Inconsistent, QString("block of %1, memory image of %2").arg(number).arg(inImage));

    // Success leaves problem at None, so IsValid holds.
    RestoreFile file;
    file.number = quint32(number);
    file.record = *record;
    return file;
}

QString RestoreProblemUserText(RestoreFile::Problem problem)
{
    using P = RestoreFile::Problem;
    // Every enumerator has a case; the return after the switch covers values outside the enum.
    switch (problem) {
    case P::None: return QString();
    case P::Empty: return QCoreApplication::translate("RestoreFile", "The restore file is empty.");
    case P::TooLarge: return QCoreApplication::translate("RestoreFile", "The file is far too large to be a restore file.");
    case P::NoBlock: return QCoreApplication::translate("RestoreFile", "The file holds no instrument data.");
    case P::SeveralBlocks: return QCoreApplication::translate("RestoreFile", "The file holds the data of more than one instrument. Please save each block in a file of its own.");
    case P::Truncated: return QCoreApplication::translate("RestoreFile", "The restore file is incomplete: it was cut off.");
    case P::BadLine: return QCoreApplication::translate("RestoreFile", "The restore file is damaged: one of its lines was changed.");
    case P::NotARecord: return QCoreApplication::translate("RestoreFile", "The file holds no instrument data that this program can read.");
    case P::Damaged: return QCoreApplication::translate("RestoreFile", "The restore file is damaged: its check sum does not match.");
    case P::UnknownVersion: return QCoreApplication::translate("RestoreFile", "The restore file was written by a newer program. Please update this program.");
    case P::NotATavio: return QCoreApplication::translate("RestoreFile", "The restore file holds the data of another kind of instrument.");
    case P::Inconsistent: return QCoreApplication::translate("RestoreFile", "The restore file is damaged: its parts name different instruments.");
    }
    return QString();
}

QString RestoreProblemText(RestoreFile::Problem problem)
{
    using P = RestoreFile::Problem;
    // The same cases as the user text, in English and untranslated.
    switch (problem) {
    case P::None: return QString();
    case P::Empty: return "empty file";
    case P::TooLarge: return "file too large";
    case P::NoBlock: return "no device-data block";
    case P::SeveralBlocks: return "more than one device-data block";
    case P::Truncated: return "truncated";
    case P::BadLine: return "malformed line";
    case P::NotARecord: return "not a device-data record";
    case P::Damaged: return "CRC mismatch";
    case P::UnknownVersion: return "unknown record version";
    case P::NotATavio: return "not a Tavio record";
    case P::Inconsistent: return "block and record disagree";
    }
    return QString();
}

} // namespace Ombrix::DeviceDriver::Ulo
