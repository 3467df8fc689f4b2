#pragma once

#include "ombrix/UloSdk.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The device-data block that reports carry for a Tavio whose stored data may
// need restoring: the instrument's memory image in a self-checking record,
// written as Base64 lines between a begin and an end line. The record format
// is described in docs/device-data.md; the emergency restore reads it back.
namespace Ombrix::DeviceDriver::Ulo {

struct MemoryImage
{
    ULO_MemoryDescriptor descriptor{};
    QByteArray bytes;
};

// Reads the descriptor (command 1) and the whole memory (command 2); empty
// when the library refuses either.
std::optional<MemoryImage> ReadMemoryImage(ULO_Handle handle);

// The instrument number stored in the image (tag 1211 of the entry table),
// 0 when the image holds none. Never reads outside the image.
quint32 InstrumentNumberIn(const QByteArray& image);

struct DeviceDataRecord
{
    static constexpr quint16 kFormatVersion = 1;

    quint16 deviceType = 0;
    quint32 instrumentNumber = 0;
    QByteArray descriptor; // the raw descriptor block as the library filled it
    QByteArray image;

    QByteArray Encode() const;
    // Null when the bytes are no intact record of a known version.
    static std::optional<DeviceDataRecord> Decode(const QByteArray& bytes);
};

// "<DEVICE_DATA_BEGIN Tavio 123 >", Base64 lines of 72 characters,
// "<DEVICE_DATA_END Tavio 123 >".
QString DeviceDataBlockText(const QString& typeWord, quint32 number, const QByteArray& record);

quint32 Crc32(const QByteArray& bytes);

} // namespace Ombrix::DeviceDriver::Ulo
