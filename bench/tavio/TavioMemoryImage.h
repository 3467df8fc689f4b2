#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Kalvex {
namespace Bench {

struct TavioIdentity;

// The Tavio's stored data as the library reads it with its private memory
// commands: a header, a parameter area, the tag table at 4096 (version,
// entry count, then 6-byte entries of tag and position) and erased flash
// (0xFF) after it, closed by a checksum of everything before it.
namespace TavioMemoryImage {

constexpr quint32 Size = 16384;
constexpr quint32 FormatVersion = 3;
constexpr quint32 PageSize = 256;

constexpr int TableOffset = 4096;
constexpr int EntryCount = 320;
constexpr int ParameterOffset = 512;
constexpr int ChecksumOffset = 8190;
constexpr quint16 FirstTag = 1101;
constexpr quint16 InstrumentNumberTag = 1211;

struct Counters
{
    quint32 spotCount = 0;
    quint32 scanCount = 0;
    quint32 darkCount = 0;
    double lampSeconds = 0;
};

// corrupted: part of the parameter area is lost and the checksum no longer
// matches, as after an interrupted firmware write.
QByteArray Build(const TavioIdentity& identity, const Counters& counters, bool corrupted);

// The checksum stored at ChecksumOffset.
quint16 Checksum(const QByteArray& image);

// The instrument number stored under InstrumentNumberTag; 0 when the image
// is too short to hold it.
quint32 InstrumentNumber(const QByteArray& image);

} // namespace TavioMemoryImage
} // namespace Bench
} // namespace Kalvex
