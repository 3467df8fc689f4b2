/*
 * Reads a Tavio's memory through the Ulo library, finds the instrument number stored in it, and
 * packs both into a self-checking binary record that is written out as Base64 lines between a
 * begin and an end line. ReadMemoryImage and InstrumentNumberIn feed TavioRecord. Encode lays the
 * record out little-endian and ends it with a CRC over every byte before it. Decode undoes that
 * and refuses any record whose CRC, version or lengths do not match. Both directions use Crc32, so
 * a record written here is checked by the same sum when read back.
 */
#include "DeviceDataBlock.h"

#include "UloLibrary.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace Ombrix::DeviceDriver::Ulo {

namespace {

const QByteArray kFormatName = QByteArrayLiteral("KalvexDeviceData"); // 16 bytes
// Name, version, type, number; from version 2 on the flags; the descriptor length.
constexpr int kVersion1HeaderSize = 16 + 2 + 2 + 4 + 4;
// Version 2 adds the 4-byte flags before the descriptor length, so the length moves from offset 24
// to 28 and the header grows from 28 to 32 bytes.
constexpr int kHeaderSize = 16 + 2 + 2 + 4 + 4 + 4;
constexpr quint16 kTavio = 1;

// Where the instrument number lives in a memory image.
constexpr int kTableOffset = 4096;
// Large enough for the worst-case table: 512 entries end at 4096 + 4 + 6 × 512 = 7172, and a
// number read at the highest allowed position 8187 ends at 8191.
constexpr int kMinimumImageSize = 8192;
constexpr quint16 kInstrumentNumberTag = 1211;

template <class T>
bool ReadLittleEndian(const QByteArray& bytes, qsizetype offset, T& value)
{
    // An out-of-range read returns false and leaves value as it was.
    if (offset < 0 || offset + qsizetype(sizeof(T)) > bytes.size())
        return false;
    value = qFromLittleEndian<T>(bytes.constData() + offset);
    return true;
}

template <class T>
void AppendLittleEndian(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

} // namespace

std::optional<MemoryImage> ReadMemoryImage(ULO_Handle handle)
{
    UloLibrary& ulo = UloLibrary::Instance();
    MemoryImage image;
    image.descriptor.size = sizeof(ULO_MemoryDescriptor);
    // The size field is set before the call, and the memory size the descriptor reports decides
    // how much is read below.
    if (ulo.Private(handle, ULO_PRIVATE_MEMORY_DESCRIPTOR, &image.descriptor) != ULO_OK)
        return std::nullopt;
    // A descriptor claiming more than 64 MiB is not a Tavio's memory.
    if (image.descriptor.memorySize > 64u * 1024 * 1024)
        return std::nullopt;

    image.bytes = QByteArray(qsizetype(image.descriptor.memorySize), char(0xFF));
    ULO_MemoryRequest request{};
    request.size = sizeof(ULO_MemoryRequest);
    request.length = image.descriptor.memorySize;
    request.buffer = reinterpret_cast<uint8_t*>(image.bytes.data());
    if (ulo.Private(handle, ULO_PRIVATE_READ_MEMORY, &request) != ULO_OK)
        return std::nullopt;
    // The buffer was pre-filled with 0xFF, and only the length the library reports is kept, never
    // more than was asked for, so the tail it did not write is dropped.
    image.bytes.truncate(qsizetype(qMin(request.outLength, request.length)));
    return image;
}

quint32 InstrumentNumberIn(const QByteArray& image)
{
    if (image.size() < kMinimumImageSize)
        return 0;
    quint16 version = 0;
    quint16 count = 0;
    // The table at 4096 starts with a 2-byte version that must be 1 and a 2-byte entry count of
    // 300 to 512, followed by 6-byte entries of a 2-byte tag and a 4-byte position.
    if (!ReadLittleEndian(image, kTableOffset, version) || version != 1
        || !ReadLittleEndian(image, kTableOffset + 2, count) || count < 300 || count > 512)
        return 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 4 + 6 * i; // relative to the table
        quint16 tag = 0;
        if (!ReadLittleEndian(image, kTableOffset + entry, tag))
            return 0;
        if (tag != kInstrumentNumberTag)
            continue;
        quint32 position = 0;
        quint32 number = 0;
        // Only the first entry with the tag counts: a bad position or number there gives 0 without
        // looking at later entries.
        if (!ReadLittleEndian(image, kTableOffset + 2 + entry, position) || position < 512 || position > 8187
            || !ReadLittleEndian(image, qsizetype(position), number))
            return 0;
        return number >= 1 && number <= 10000000 ? number : 0;
    }
    return 0;
}

DeviceDataRecord TavioRecord(const MemoryImage& image, quint32 instrumentNumber, bool takenAtFailedOpen)
{
    DeviceDataRecord record;
    record.deviceType = kTavio;
    record.instrumentNumber = instrumentNumber;
    record.takenAtFailedOpen = takenAtFailedOpen;
    // The descriptor struct is copied as raw bytes, and formatVersion keeps its default.
    record.descriptor = QByteArray(reinterpret_cast<const char*>(&image.descriptor), sizeof(image.descriptor));
    record.image = image.bytes;
    return record;
}

QByteArray DeviceDataRecord::Encode(quint16 version) const
{
    // A version 2 record with a 60-byte descriptor and an 8192-byte image is 32 + 60 + 4 + 8192 +
    // 4 = 8292 bytes.
    QByteArray bytes = kFormatName;
    AppendLittleEndian<quint16>(bytes, version);
    AppendLittleEndian<quint16>(bytes, deviceType);
    AppendLittleEndian<quint32>(bytes, instrumentNumber);
    if (version >= 2)
        AppendLittleEndian<quint32>(bytes, takenAtFailedOpen ? kTakenAtFailedOpen : 0u);
    AppendLittleEndian<quint32>(bytes, quint32(descriptor.size()));
    bytes += descriptor;
    AppendLittleEndian<quint32>(bytes, quint32(image.size()));
    bytes += image;
    AppendLittleEndian<quint32>(bytes, Crc32(bytes));
    return bytes;
}

std::optional<DeviceDataRecord> DeviceDataRecord::Decode(const QByteArray& bytes)
{
    // 36 bytes is the shortest record: a version 1 header with an empty descriptor, the image
    // length and the CRC.
    if (bytes.size() < kVersion1HeaderSize + 4 + 4 || !bytes.startsWith(kFormatName))
        return std::nullopt;
    quint32 crc = 0;
    ReadLittleEndian(bytes, bytes.size() - 4, crc);
    if (crc != Crc32(bytes.left(bytes.size() - 4)))
        return std::nullopt;

    DeviceDataRecord record;
    quint32 flags = 0;
    quint32 descriptorLength = 0;
    quint32 imageLength = 0;
    ReadLittleEndian(bytes, 16, record.formatVersion);
    ReadLittleEndian(bytes, 18, record.deviceType);
    ReadLittleEndian(bytes, 20, record.instrumentNumber);
    if (!IsKnownVersion(record.formatVersion))
        return std::nullopt;
    const int headerSize = record.formatVersion >= 2 ? kHeaderSize : kVersion1HeaderSize;
    // Version 1 has no flags, so flags stays 0 and takenAtFailedOpen is false.
    if (record.formatVersion >= 2 && !ReadLittleEndian(bytes, 24, flags))
        return std::nullopt;
    // Bits this program does not know are left alone: they mark nothing it acts on.
    record.takenAtFailedOpen = (flags & kTakenAtFailedOpen) != 0;
    // The length field is the header's last four bytes. Bounding it by the record's size keeps the
    // sums below from overflowing.
    if (!ReadLittleEndian(bytes, headerSize - 4, descriptorLength) || descriptorLength > quint32(bytes.size()))
        return std::nullopt;
    const qsizetype imageLengthAt = headerSize + qsizetype(descriptorLength);
    // The parts must add up exactly to the whole record, so trailing or missing bytes are refused.
    if (!ReadLittleEndian(bytes, imageLengthAt, imageLength)
        || imageLengthAt + 4 + qsizetype(imageLength) + 4 != bytes.size())
        return std::nullopt;
    record.descriptor = bytes.mid(headerSize, descriptorLength);
    record.image = bytes.mid(imageLengthAt + 4, imageLength);
    return record;
}

QString DeviceDataBlockText(const QString& typeWord, quint32 number, const QByteArray& record)
{
    const QString suffix = QString(" %1 %2 >").arg(typeWord).arg(number);
    QString text = "<DEVICE_DATA_BEGIN" + suffix;
    const QByteArray base64 = record.toBase64();
    // A 100-byte record gives 136 Base64 characters, written as a line of 72 and one of 64. The
    // end line repeats the begin line's suffix.
    for (qsizetype i = 0; i < base64.size(); i += 72)
        text += "\n" + QString::fromLatin1(base64.mid(i, 72));
    text += "\n<DEVICE_DATA_END" + suffix;
    return text;
}

quint32 Crc32(const QByteArray& bytes)
{
    // A bytewise, table-driven reflected CRC with the table built once. The sum starts from all
    // ones and is inverted at the end.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace Ombrix::DeviceDriver::Ulo
