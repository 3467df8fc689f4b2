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
    // The version written; every version from 1 up to it is read.
    static constexpr quint16 kFormatVersion = 2;
    static constexpr quint16 kOldestFormatVersion = 1;
    // Bit of the flags (version 2 on): the memory was read because the
    // instrument refused to open, so it is likely the very data that failed.
    static constexpr quint32 kTakenAtFailedOpen = 0x1;

    quint16 formatVersion = kFormatVersion; // as read; Encode writes its own argument
    quint16 deviceType = 0;
    quint32 instrumentNumber = 0;
    bool takenAtFailedOpen = false;
    QByteArray descriptor; // the raw descriptor block as the library filled it
    QByteArray image;

    // version 1 has no flags: takenAtFailedOpen is lost.
    QByteArray Encode(quint16 version = kFormatVersion) const;
    // Null when the bytes are no intact record of a known version.
    static std::optional<DeviceDataRecord> Decode(const QByteArray& bytes);
    static bool IsKnownVersion(quint16 version)
    {
        return version >= kOldestFormatVersion && version <= kFormatVersion;
    }
};

// The record of a Tavio's memory as read now; takenAtFailedOpen marks a
// memory read because the instrument refused to open.
DeviceDataRecord TavioRecord(const MemoryImage& image, quint32 instrumentNumber, bool takenAtFailedOpen);

// "<DEVICE_DATA_BEGIN Tavio 123 >", Base64 lines of 72 characters,
// "<DEVICE_DATA_END Tavio 123 >".
QString DeviceDataBlockText(const QString& typeWord, quint32 number, const QByteArray& record);

quint32 Crc32(const QByteArray& bytes);

} // namespace Ombrix::DeviceDriver::Ulo
