// The device-data block and the library text tables.

#include "DeviceDataBlock.h"
#include "UloLibraryText.h"

#include <QtEndian>
#include <QtTest>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {

// A memory image with the entry table at 4096 and tag 1211 pointing at the number.
QByteArray Image(quint32 number, quint32 position = 6000, quint16 count = 400, int size = 8192)
{
    // Every byte starts as 0xFF, so only the entry table and the number are set. With the
    // defaults, the header at 4096 holds 1 and a count of 400. Six-byte entries follow from 4100,
    // and the number is stored little-endian at 6000.
    QByteArray image(size, char(0xFF));
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, image.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, image.data() + at); };
    put16(4096, 1);
    put16(4098, count);
    // Tags cycle through 100 to 149, so the only entry with tag 1211 is the one set below.
    for (int i = 0; i < count; ++i)
        put16(4100 + 6 * i, quint16(100 + i % 50));
    // Entry 7 starts at 4100 + 42 = 4142, its tag is at 4142 and its 32-bit position at 4144.
    put16(4100 + 6 * 7, 1211);
    put32(4102 + 6 * 7, position);
    // The number is written only if all four bytes fit in the image. Position 8188 still fits
    // exactly in 8192 bytes.
    if (position + 4 <= quint32(size))
        put32(int(position), number);
    return image;
}

} // namespace

class DeviceDataTest : public QObject
{
    Q_OBJECT

private slots:
    void instrumentNumber_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<quint32>("number");
        QTest::newRow("stored number") << Image(123456) << 123456u;
        // The rows cover: an image one byte short of 8192, a table of 299 entries, a position
        // below 512, and a number at 8188 that fits the image yet must be refused. They also cover
        // a stored 0, 10000001, and a 16384-byte image with no table at all. Each must give 0.
        QTest::newRow("image too short") << Image(123456).left(8191) << 0u;
        QTest::newRow("too few entries") << Image(123456, 6000, 299) << 0u;
        QTest::newRow("position below 512") << Image(123456, 100) << 0u;
        QTest::newRow("position past 8187") << Image(123456, 8188) << 0u;
        QTest::newRow("number zero") << Image(0) << 0u;
        QTest::newRow("number too large") << Image(10000001) << 0u;
        QTest::newRow("erased memory") << QByteArray(16384, char(0xFF)) << 0u;
    }

    void instrumentNumber()
    {
        QFETCH(QByteArray, image);
        QFETCH(quint32, number);
        QCOMPARE(InstrumentNumberIn(image), number);
    }

    // An encoded record must decode to the same number, image and descriptor. The decoder must
    // refuse one flipped bit at byte 100, a record one byte short, and a short text on its own.
    void recordRoundTripsAndDetectsDamage()
    {
        DeviceDataRecord record;
        record.deviceType = 1;
        record.instrumentNumber = 4711;
        record.descriptor = QByteArray(48, 'd');
        record.image = Image(4711);
        const QByteArray bytes = record.Encode();

        const auto decoded = DeviceDataRecord::Decode(bytes);
        QVERIFY(decoded);
        QCOMPARE(decoded->instrumentNumber, 4711u);
        QCOMPARE(decoded->image, record.image);
        QCOMPARE(decoded->descriptor, record.descriptor);

        QByteArray damaged = bytes;
        damaged[100] = char(damaged[100] ^ 0x01);
        QVERIFY(!DeviceDataRecord::Decode(damaged));
        QVERIFY(!DeviceDataRecord::Decode(bytes.left(bytes.size() - 1)));
        QVERIFY(!DeviceDataRecord::Decode(QByteArray("KalvexDeviceData")));
    }

    // 500 bytes give 668 Base64 characters. That is 9 full lines of 72 and a last line of 20,
    // framed by the begin and end lines with the instrument's name and number.
    void blockTextHasFramedLinesOf72()
    {
        const QByteArray record(500, 'x');
        const QStringList lines = DeviceDataBlockText("Tavio", 42, record).split('\n');
        QCOMPARE(lines.first(), QString("<DEVICE_DATA_BEGIN Tavio 42 >"));
        QCOMPARE(lines.last(), QString("<DEVICE_DATA_END Tavio 42 >"));
        QString base64;
        for (int i = 1; i < lines.size() - 1; ++i) {
            QVERIFY(lines[i].size() <= 72);
            // Every data line but the last must be exactly 72 characters long.
            if (i < lines.size() - 2)
                QCOMPARE(lines[i].size(), 72);
            base64 += lines[i];
        }
        QCOMPARE(QByteArray::fromBase64(base64.toLatin1()), record);
    }

    // 0xCBF43926 is the standard CRC-32 check value for the text "123456789".
    void crcOfKnownText() { QCOMPARE(Crc32("123456789"), 0xCBF43926u); }

    void numericKeys_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("key");
        // 3003, 4000 and 44351 must get the ULOT_ prefix, while 3012, 3998 and 30002 stay as bare
        // numbers.
        QTest::newRow("table 3003") << 3003 << "ULOT_3003";
        QTest::newRow("table 44351") << 44351 << "ULOT_44351";
        QTest::newRow("table edge 4000") << 4000 << "ULOT_4000";
        QTest::newRow("device 3012") << 3012 << "3012";
        QTest::newRow("device 30002") << 30002 << "30002";
        QTest::newRow("device 3998") << 3998 << "3998";
    }

    void numericKeys()
    {
        QFETCH(int, number);
        QFETCH(QString, key);
        QCOMPARE(NumericOptionKey(number), key);
    }

    // Known codes map to fixed texts. Unknown codes fall back to the number as the developer text
    // and an empty user text. Code 54 has no user text either.
    void codeTexts()
    {
        QCOMPARE(SdkErrorText(51), QString("device is already in use"));
        QCOMPARE(SdkErrorUserText(51), QString("Instrument is already in use"));
        QCOMPARE(SdkErrorUserText(54), QString());
        QCOMPARE(SdkErrorText(12345), QString("12345"));
        QCOMPARE(DeviceEventText(18), QString("Tavio disconnected"));
        QCOMPARE(DeviceEventText(99), QString("99"));
        QCOMPARE(DeviceEventUserText(99), QString());
    }
};

QTEST_GUILESS_MAIN(DeviceDataTest)
#include "tst_devicedata.moc"
