/*
 * Builds the little-endian byte image the library reads from a simulated Tavio's memory. It holds
 * a header, one 32-bit parameter per tag from FirstTag on, a tag table pointing each tag at its
 * parameter, and a checksum over every byte before ChecksumOffset. Checksum and InstrumentNumber
 * read an image back using the same offsets.
 */
#include "TavioMemoryImage.h"

#include "TavioIdentity.h"

#include <QtEndian>

namespace Kalvex {
namespace Bench {
namespace TavioMemoryImage {

namespace {

template <class T>
void Put(QByteArray& image, int offset, T value)
{
    qToLittleEndian(value, image.data() + offset);
}

} // namespace

quint16 Checksum(const QByteArray& image)
{
    return qChecksum(QByteArrayView(image.constData(), qMin<qsizetype>(ChecksumOffset, image.size())));
}

quint32 InstrumentNumber(const QByteArray& image)
{
    // Tag 1211 sits 110 entries after FirstTag, so its value lies at 512 + 440 = 952.
    const int offset = ParameterOffset + 4 * (InstrumentNumberTag - FirstTag);
    if (image.size() < offset + 4)
        return 0;
    return qFromLittleEndian<quint32>(image.constData() + offset);
}

QByteArray Build(const TavioIdentity& identity, const Counters& counters, bool corrupted)
{
    QByteArray image(int(Size), char(0xFF));

    // Header.
    image.replace(0, 8, QByteArray("OMBXTAV\0", 8));
    Put<quint16>(image, 8, quint16(FormatVersion));
    Put<quint16>(image, 10, 0);
    Put<quint32>(image, 12, identity.serialNumber);
    image[16] = identity.revision;
    image[17] = char(identity.IsVistro() ? 129 : 128);
    // The firmware string is cut or NUL-padded to exactly 16 bytes, which keeps the header layout
    // fixed.
    image.replace(32, 16, identity.firmware.toLatin1().leftJustified(16, '\0', true));

    // Parameter area: one 32-bit value per tag, calibration coefficients
    // where no named value lives.
    SeededNoise coefficients(identity.seed ^ 0x5EED);
    // Seeding from the identity's seed makes the filler repeat for the same instrument; the named
    // tags are then written over their slots.
    for (int i = 0; i < EntryCount; ++i)
        Put<quint32>(image, ParameterOffset + 4 * i, quint32(coefficients.Uniform() * 4294967295.0));
    auto parameter = [&image](quint16 tag, quint32 value) {
        Put<quint32>(image, ParameterOffset + 4 * (tag - FirstTag), value);
    };
    parameter(InstrumentNumberTag, identity.serialNumber);
    parameter(1212, identity.FactoryCalibrationValue().toUInt());
    parameter(1213, quint32(identity.calibratedIntegrationTime));
    parameter(1214, counters.spotCount);
    parameter(1215, counters.scanCount);
    parameter(1216, counters.darkCount);
    parameter(1217, quint32(counters.lampSeconds));
    parameter(1218, quint32(identity.warrantyStart));
    parameter(1219, quint32(identity.recertification));

    // Tag table.
    Put<quint16>(image, TableOffset, 1);
    Put<quint16>(image, TableOffset + 2, quint16(EntryCount));
    for (int i = 0; i < EntryCount; ++i) {
        const int entry = TableOffset + 4 + 6 * i;
        Put<quint16>(image, entry, quint16(FirstTag + i));
        Put<quint32>(image, entry + 2, quint32(ParameterOffset + 4 * i));
    }

    Put<quint16>(image, ChecksumOffset, Checksum(image));
    // The zeroing comes after the checksum is stored, so the stored checksum no longer matches.
    // The 64 bytes start at entry 150, past the named tags.
    if (corrupted)
        image.replace(ParameterOffset + 4 * 150, 64, QByteArray(64, '\0'));
    return image;
}

} // namespace TavioMemoryImage
} // namespace Bench
} // namespace Kalvex
