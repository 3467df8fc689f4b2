// The restore file's parser: a block cut from a report is accepted as it
// stands; every other file is refused for its own reason.

#include "DeviceDataBlock.h"
#include "RestoreFile.h"
#include "UloSuiteEmergencyRestore.h"

#include <QtEndian>
#include <QtTest>

using namespace Ombrix::DeviceDriver::Ulo;
using Problem = RestoreFile::Problem;

// Registering Problem as a metatype lets it serve as a QTest data column through addColumn and
// QFETCH below.
Q_DECLARE_METATYPE(Ombrix::DeviceDriver::Ulo::RestoreFile::Problem)

namespace {

// This must agree with the "1234567" written by hand into the begin and end lines in parse_data,
// or every row built from those lines would turn Inconsistent.
constexpr quint32 kNumber = 1234567;

// A memory image whose entry table names the instrument number.
QByteArray Image(quint32 number)
{
    // The image is 8 KiB of 0xFF. From 4096 it holds a little-endian 1, then the entry count 320,
    // then from 4100 one six-byte entry per tag: a 16-bit tag (1101, 1102, …) and a 32-bit value.
    // Entry 110 carries tag 1101 + 110 = 1211, and its value at 4102 + 660 = 4762 is set to 6000.
    // The instrument number sits at offset 6000. The values of all other entries keep their 0xFF
    // bytes.
    QByteArray image(8192, char(0xFF));
    qToLittleEndian<quint16>(1, image.data() + 4096);
    qToLittleEndian<quint16>(320, image.data() + 4098);
    for (int i = 0; i < 320; ++i)
        qToLittleEndian<quint16>(quint16(1101 + i), image.data() + 4100 + 6 * i);
    qToLittleEndian<quint32>(6000, image.data() + 4102 + 6 * 110); // tag 1211
    qToLittleEndian<quint32>(number, image.data() + 6000);
    return image;
}

QByteArray Record(quint32 number = kNumber, quint16 type = 1, quint32 imageNumber = kNumber,
                  quint16 version = DeviceDataRecord::kFormatVersion, bool takenAtFailedOpen = false)
{
    // With the defaults this is the well-formed Tavio record the parser must accept. Each
    // parameter lets a row change one thing: the record's number, its device type, the number
    // inside its image, its format version or the failed-open flag.
    DeviceDataRecord record;
    record.deviceType = type;
    record.instrumentNumber = number;
    record.takenAtFailedOpen = takenAtFailedOpen;
    record.descriptor = QByteArray(48, '\x01');
    record.image = Image(imageNumber);
    return record.Encode(version);
}

// The record with another version number written in, its CRC made to match.
QByteArray WithVersion(QByteArray record, quint16 version)
{
    // Offset 16 is where this function writes the format version. The last four bytes are a
    // little-endian CRC-32 over everything before them, so they are recomputed after the edit.
    // Otherwise the parser would stop at the checksum with Damaged instead of reaching the version
    // the row is about.
    qToLittleEndian<quint16>(version, record.data() + 16);
    record.chop(4);
    const quint32 crc = Crc32(record);
    char raw[4];
    qToLittleEndian<quint32>(crc, raw);
    record.append(raw, 4);
    return record;
}

QByteArray Block(const QByteArray& record = Record(), quint32 number = kNumber)
{
    // The number passed here goes into the begin and end lines independently of the record. This
    // is how a row makes the lines disagree with their record.
    return DeviceDataBlockText("Tavio", number, record).toLatin1() + "\n";
}

// The block's Base64 lines (between the begin and end lines).
QList<QByteArray> Lines(const QByteArray& block)
{
    // Trimming first drops the newline that Block appends, so the split leaves no empty last
    // element and mid(1, size − 2) removes just the begin and end lines.
    QList<QByteArray> lines = block.trimmed().split('\n');
    return lines.mid(1, lines.size() - 2);
}

QByteArray Join(const QByteArray& head, const QList<QByteArray>& lines, const QByteArray& tail)
{
    // With an empty tail the text ends in a blank line where the end line should be; parse_data
    // builds a cut-off block this way.
    return head + "\n" + lines.join('\n') + "\n" + tail + "\n";
}

} // namespace

class RestoreFileTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void acceptedRecordIsTheReportsRecord();
    void versionAndFlag_data();
    void versionAndFlag();
    void serialNumber_data();
    void serialNumber();
};

void RestoreFileTest::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Problem>("problem");

    const QByteArray head = "<DEVICE_DATA_BEGIN Tavio 1234567 >";
    const QByteArray tail = "<DEVICE_DATA_END Tavio 1234567 >";
    const QList<QByteArray> lines = Lines(Block());

    // Both of the first rows must pass: leading spaces, CRLF line ends and text before and after
    // the block, as a copy from a report has them, are all tolerated.
    QTest::newRow("block as written") << Block() << Problem::None;
    QByteArray report = "Tavio Tests\r\n\r\nNotes\r\n";
    for (const QByteArray& line : Block().trimmed().split('\n'))
        report += "  " + line + "\r\n";
    QTest::newRow("cut from a report: indented, CRLF, text around") << report + "Closing text\r\n" << Problem::None;

    QTest::newRow("empty") << QByteArray() << Problem::Empty;
    QTest::newRow("blank lines only") << QByteArray(" \n\r\n\t\n") << Problem::Empty;
    // One byte above kMaximumSize is refused on size alone. The next row, at exactly kMaximumSize,
    // gets past that check and fails only for lacking a block, so the limit is inclusive.
    QTest::newRow("too large") << QByteArray(RestoreFile::kMaximumSize + 1, 'A') << Problem::TooLarge;
    QTest::newRow("largest read") << QByteArray(RestoreFile::kMaximumSize, 'A') << Problem::NoBlock;
    QTest::newRow("no block") << QByteArray("just a report\n") << Problem::NoBlock;
    QTest::newRow("two blocks") << Block() + Block() << Problem::SeveralBlocks;
    QTest::newRow("cut in the middle") << Join(head, lines.mid(0, lines.size() / 2), "") << Problem::Truncated;
    // Begin and end lines with nothing between them count as truncated, not as a file without a
    // block.
    QTest::newRow("no lines between") << head + "\n" + tail + "\n" << Problem::Truncated;
    QTest::newRow("begin line of another form") << Join("<DEVICE_DATA_BEGIN Tavio >", lines, tail) << Problem::BadLine;

    QList<QByteArray> shortLine = lines;
    // A full Base64 line one character short is refused as a bad line, and so is one a character
    // long in the next row.
    shortLine[2].chop(1);
    QTest::newRow("Base64 line one short") << Join(head, shortLine, tail) << Problem::BadLine;
    QList<QByteArray> longLine = lines;
    longLine[2] += "A";
    QTest::newRow("Base64 line one long") << Join(head, longLine, tail) << Problem::BadLine;
    QList<QByteArray> lastLine = lines;
    // Shows that the last line is checked as well, not only the full lines before it.
    lastLine.last() += "AB";
    QTest::newRow("last line not whole") << Join(head, lastLine, tail) << Problem::BadLine;
    QList<QByteArray> strange = lines;
    // '*' lies outside the Base64 alphabet.
    strange[1][10] = '*';
    QTest::newRow("not Base64") << Join(head, strange, tail) << Problem::BadLine;

    QList<QByteArray> changed = lines;
    // Swapping between 'A' and 'B' always changes the character and keeps it valid Base64. The
    // lines still decode, so only the record's checksum can notice. The row needs at least 41
    // Base64 lines of at least 31 characters.
    changed[40][30] = changed[40][30] == 'A' ? 'B' : 'A';
    QTest::newRow("one changed byte") << Join(head, changed, tail) << Problem::Damaged;

    QTest::newRow("version 1, before the flags") << Block(Record(kNumber, 1, kNumber, 1)) << Problem::None;
    QTest::newRow("version 2, taken at a failed open")
        << Block(Record(kNumber, 1, kNumber, 2, true)) << Problem::None;
    // WithVersion keeps the checksum valid, so versions 3 and 0 reach the version check itself.
    QTest::newRow("unknown version 3") << Block(WithVersion(Record(), 3)) << Problem::UnknownVersion;
    QTest::newRow("version 0") << Block(WithVersion(Record(), 0)) << Problem::UnknownVersion;
    // A version 1 record relabelled 2: its lengths no longer add up.
    QTest::newRow("version 1 layout labelled 2")
        << Block(WithVersion(Record(kNumber, 1, kNumber, 1), 2)) << Problem::Truncated;
    // A well-framed block whose 600 bytes decode cleanly but do not form a record.
    QTest::newRow("not a record") << Block(QByteArray(600, 'x')) << Problem::NotARecord;
    QTest::newRow("record of a Dialto") << Block(Record(kNumber, 5)) << Problem::NotATavio;
    QTest::newRow("end line of another instrument")
        << Join(head, lines, "<DEVICE_DATA_END Tavio 7654321 >") << Problem::Inconsistent;
    QTest::newRow("lines of another instrument than the record")
        << Block(Record(kNumber), 7654321) << Problem::Inconsistent;
    // The record and both block lines say 1234567, but the number at the image's tag 1211 says
    // 7654321; the parser compares that number too.
    QTest::newRow("image of another instrument") << Block(Record(kNumber, 1, 7654321)) << Problem::Inconsistent;
}

void RestoreFileTest::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(Problem, problem);
    const RestoreFile parsed = RestoreFile::Parse(file);
    QCOMPARE(parsed.problem, problem);
    // IsValid must agree with the problem, so no refused file may still look valid.
    QCOMPARE(parsed.IsValid(), problem == Problem::None);
    // Every refusal has a text for the person and one for the report.
    if (problem != Problem::None) {
        // Every refusal in the table must have both texts.
        QVERIFY(!RestoreProblemUserText(problem).isEmpty());
        QVERIFY(!RestoreProblemText(problem).isEmpty());
    }
}

void RestoreFileTest::acceptedRecordIsTheReportsRecord()
{
    const RestoreFile parsed = RestoreFile::Parse(Block());
    QVERIFY(parsed.IsValid());
    QCOMPARE(parsed.number, kNumber);
    // Re-encoding the parsed record must give the same bytes as the record that was written, so
    // nothing Encode writes is lost in parsing.
    QCOMPARE(parsed.record.Encode(), Record());
}

void RestoreFileTest::versionAndFlag_data()
{
    QTest::addColumn<quint16>("version");
    QTest::addColumn<bool>("takenAtFailedOpen");
    QTest::addColumn<bool>("flagRead");
    // Version 1 carries no flag: it is set true when writing, yet reads back false.
    QTest::newRow("version 1 has no flag") << quint16(1) << true << false;
    QTest::newRow("version 2 at a failed open") << quint16(2) << true << true;
    QTest::newRow("version 2 from an opened instrument") << quint16(2) << false << false;
}

void RestoreFileTest::versionAndFlag()
{
    QFETCH(quint16, version);
    QFETCH(bool, takenAtFailedOpen);
    QFETCH(bool, flagRead);
    // Each row writes a version and a flag and reads them back. The image and descriptor must come
    // through unchanged, whatever the version.
    const RestoreFile parsed = RestoreFile::Parse(Block(Record(kNumber, 1, kNumber, version, takenAtFailedOpen)));
    QVERIFY(parsed.IsValid());
    QCOMPARE(parsed.record.formatVersion, version);
    QCOMPARE(parsed.record.takenAtFailedOpen, flagRead);
    QCOMPARE(parsed.record.image, Image(kNumber));
    QCOMPARE(parsed.record.descriptor, QByteArray(48, '\x01'));
}

void RestoreFileTest::serialNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("number");
    // The function returns 0 for a refused entry, so the "zero" row cannot tell an accepted "0"
    // from a refusal. The other rows show 1 to 10000000 accepted with blanks around them trimmed,
    // while 10000001, nine digits, letters, a sign or nothing give 0.
    QTest::newRow("zero") << "0" << 0u;
    QTest::newRow("smallest") << "1" << 1u;
    QTest::newRow("largest") << "10000000" << 10000000u;
    QTest::newRow("one more") << "10000001" << 0u;
    QTest::newRow("nine digits") << "012345678" << 0u;
    QTest::newRow("blanks around") << " 1234567 " << 1234567u;
    QTest::newRow("letters") << "12a45" << 0u;
    QTest::newRow("sign") << "+1234567" << 0u;
    QTest::newRow("empty") << "" << 0u;
}

void RestoreFileTest::serialNumber()
{
    QFETCH(QString, typed);
    QFETCH(quint32, number);
    // ParseSerialNumber is called as a static of UloTestRestore, without a run or a file.
    QCOMPARE(UloTestRestore::ParseSerialNumber(typed), number);
}

QTEST_MAIN(RestoreFileTest)
#include "tst_restorefile.moc"
