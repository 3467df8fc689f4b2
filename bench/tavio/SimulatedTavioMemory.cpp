// A simulated Tavio's memory as the library reads and writes it whole.

#include "SimulatedTavio.h"

#include "TavioLog.h"

#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>

namespace Kalvex {
namespace Bench {

// Unlike Open, it requires neither an open session nor intact memory, so a corrupted image can
// still be read and rewritten.
UloOutcome SimulatedTavio::MemoryAccess() const
{
    if (!present)
        return NotPresent();
    // Another program's session locks the memory too.
    if (Fault(TavioFault::InUse))
        return UloOutcome::Failure(ULO_ERR_DEVICE_IN_USE,
                                   QStringLiteral("Device %1 is in use by another application").arg(Serial()));
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::MemoryDescriptor(ULO_MemoryDescriptor& descriptor) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome access = MemoryAccess();
    if (!access.Ok())
        return access;
    // Fixed figures for every instrument; the reserved words are zeroed.
    descriptor.memorySize = TavioMemoryImage::Size;
    descriptor.formatVersion = TavioMemoryImage::FormatVersion;
    descriptor.pageSize = TavioMemoryImage::PageSize;
    std::fill(std::begin(descriptor.reserved), std::end(descriptor.reserved), 0u);
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::ReadMemory(QByteArray& image) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome access = MemoryAccess();
    if (!access.Ok())
        return access;
    // A held image, written or loaded, is returned as it stands. Otherwise each read builds the
    // image afresh from identity and the current counters, damaged when the Corrupted fault is
    // set.
    if (storedImage) {
        image = *storedImage;
        return UloOutcome::Success();
    }
    image = TavioMemoryImage::Build(identity, counters, Fault(TavioFault::Corrupted));
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::WriteMemory(const QByteArray& image, uint32_t& written)
{
    written = 0;
    {
        QMutexLocker lock(&mutex);
        const UloOutcome access = MemoryAccess();
        if (!access.Ok())
            return access;
        // Writing needs the device present, not in use and closed.
        if (open)
            return UloOutcome::Failure(ULO_ERR_DEVICE_ALREADY_OPEN,
                                       QStringLiteral("Device %1: close the device before writing its memory").arg(Serial()));
        if (image.size() != qsizetype(TavioMemoryImage::Size))
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Memory image of %1 bytes, %2 expected")
                                                                      .arg(image.size())
                                                                      .arg(TavioMemoryImage::Size));
        // Starts from the image a read would return now and overwrites it page by page, so an
        // interrupted write leaves new pages in front of old ones.
        QByteArray before = storedImage ? *storedImage
                                        : TavioMemoryImage::Build(identity, counters,
                                                                  Fault(TavioFault::Corrupted));
        const int pages = int(TavioMemoryImage::Size / TavioMemoryImage::PageSize);
        for (int page = 0; page < pages; ++page) {
            // Half way through, the cable may come out (DisconnectNextStep).
            UloOutcome cable = page == pages / 2 ? CableCheck(lock) : UloOutcome::Success();
            if (cable.Ok() && !Spend(lock, PageWriteMs))
                cable = UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED,
                                            QStringLiteral("Device %1 was disconnected during the write").arg(Serial()));
            if (!cable.Ok()) {
                // What was written stays; the rest no longer matches it.
                storedImage = before;
                // Marked corrupted directly, without judging the partial image's checksum.
                faults.insert(TavioFault::Corrupted);
                lock.unlock();
                Notify();
                return cable;
            }
            const int offset = page * int(TavioMemoryImage::PageSize);
            before.replace(offset, int(TavioMemoryImage::PageSize), image.mid(offset, int(TavioMemoryImage::PageSize)));
            written += TavioMemoryImage::PageSize;
        }
        // Only a complete write replaces the held image with the caller's, and Hold judges whether
        // it is intact.
        Hold(image, "written");
    }
    Notify();
    return UloOutcome::Success();
}

// Installs an image without WriteMemory's checks or page timing.
void SimulatedTavio::LoadMemory(const QByteArray& image)
{
    {
        QMutexLocker lock(&mutex);
        Hold(image, "loaded");
    }
    Notify();
}

// Called with the lock held. The Corrupted fault follows the image: it is cleared only when the
// size, the little-endian checksum stored at ChecksumOffset and the instrument number all match.
void SimulatedTavio::Hold(const QByteArray& image, const char* how)
{
    storedImage = image;
    const bool intact = image.size() == qsizetype(TavioMemoryImage::Size)
                        && TavioMemoryImage::Checksum(image)
                               == qFromLittleEndian<quint16>(image.constData() + TavioMemoryImage::ChecksumOffset)
                        && TavioMemoryImage::InstrumentNumber(image) == identity.serialNumber;
    if (intact)
        faults.erase(TavioFault::Corrupted);
    else
        faults.insert(TavioFault::Corrupted);
    qCInfo(lcTavio).noquote() << Id() << QStringLiteral("memory %1,").arg(QLatin1String(how)) << (intact ? "intact" : "damaged");
}

} // namespace Bench
} // namespace Kalvex
