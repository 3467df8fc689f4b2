/*
 * Drives one Dialto instrument for raw measurement checks. The constructor caches the tick
 * settings and chip identity from the library singleton. MeasureRawScans turns an integration time
 * into ticks, switches raw access on and checks that the same chip still answers. It then fetches
 * every scan in one service call into a single contiguous buffer and switches raw access off
 * again. All sensor traffic goes through DialtoLibrary::Instance().Private with a block built for
 * each call.
 */
#include "Dialto.h"

#include "DialtoLibrary.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <limits>

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

namespace {

template <class Number>
Number Convert(const QString& text)
{
    return boost::lexical_cast<Number>(text.toStdString());
}

} // namespace

Dialto::Dialto(int deviceNumber) : deviceNumber(deviceNumber)
{
    DialtoLibrary& library = DialtoLibrary::Instance();
    tickDuration = Convert<double>(library.GetOption("TickDuration"));
    minimalTickCount = Convert<uint32_t>(library.GetOption("MinimalIntegrationTickCount"));
    chipIdentity = library.GetOption("ChipId");
    // Reset is sent after the three reads, so the cached values are the ones from before the
    // reset.
    library.SetOption("Reset", "All");
}

QString Dialto::ReadChipIdentity()
{
    int32_t outputs[6] = {0, 0, 0, 0, 0, 0};
    DialtoChipIdentityBlock block{};
    block.device = deviceNumber;
    for (int i = 0; i < 6; ++i)
        block.outputs[i] = &outputs[i];
    if (DialtoLibrary::Instance().Private(DIALTO_PRIVATE_CHIP_IDENTITY, &block) != DIALTO_OK)
        return QString();
    // The first byte, a dash, then bytes 1 to 7 with no separator, each as two lowercase hex
    // digits. For example, bytes 0a 01 02 03 04 05 06 07 give "0a-01020304050607".
    QString text = QString::asprintf("%02x-", unsigned(block.chipId[0]));
    for (int i = 1; i < 8; ++i)
        text += QString::asprintf("%02x", unsigned(block.chipId[i]));
    return text;
}

bool Dialto::TicksFor(double integrationTime, double tickDuration, uint32_t minimalTicks, int32_t* ticks)
{
    // A broken tick duration must not reach the division: there is no
    // integration time to ask the sensor for.
    if (!std::isfinite(tickDuration) || tickDuration <= 0 || !std::isfinite(integrationTime))
        return false;
    constexpr double kMostTicks = double(std::numeric_limits<int32_t>::max());
    // Example: a time of 2.5 with a tick of 0.5 gives 2.5 / 0.5 × 1000 = 5000 ticks; with
    // minimalTicks at 8000 the result becomes 8000.
    const double exact = std::trunc(integrationTime / tickDuration * 1000.0);
    // Clamped before the cast, so negative times give 0 and huge ones give INT32_MAX instead of
    // overflowing the conversion.
    uint32_t count = exact <= 0 ? 0u : exact >= kMostTicks ? uint32_t(kMostTicks) : uint32_t(exact);
    if (count < minimalTicks)
        count = minimalTicks;
    *ticks = int32_t(std::min<uint32_t>(count, uint32_t(kMostTicks)));
    return true;
}

void Dialto::SetRawAccess(bool on)
{
    DialtoRawAccessBlock block{};
    block.device = deviceNumber;
    block.on = on ? 1 : 0;
    DialtoLibrary::Instance().Private(DIALTO_PRIVATE_RAW_ACCESS, &block);
}

RawScanList Dialto::MeasureRawScans(int count, double integrationTime, bool illuminated)
{
    int32_t ticks = 0;
    // These early returns happen before raw access is ever switched on.
    if (count <= 0 || !TicksFor(integrationTime, tickDuration, minimalTickCount, &ticks))
        return {};

    SetRawAccess(true);
    RawScanList scans;
    // Another instrument answering now would mix its readings with ours.
    if (ReadChipIdentity() == chipIdentity) {
        // One buffer of count × 137 values, with buffers holding the start of each scan inside it.
        std::vector<int32_t> data(size_t(count) * ScanValues, 0);
        std::vector<int32_t*> buffers(static_cast<size_t>(count), nullptr);
        for (int i = 0; i < count; ++i)
            buffers[size_t(i)] = data.data() + size_t(i) * ScanValues;
        // The call writes here how many scans it delivered. Fewer than count discards them all.
        int32_t delivered = count;
        DialtoRawScanBlock block{};
        block.device = deviceNumber;
        block.illumination = illuminated ? 1 : 0;
        block.ticks = ticks;
        block.scansAsked = count;
        block.scanCount = &delivered;
        block.buffers = buffers.data();
        if (DialtoLibrary::Instance().Private(DIALTO_PRIVATE_RAW_SCANS, &block) == DIALTO_OK && delivered == count) {
            scans.reserve(size_t(count));
            for (int i = 0; i < count; ++i)
                scans.emplace_back(buffers[size_t(i)], buffers[size_t(i)] + ScanValues);
        }
    }
    // Reached whether or not the identity matched or the call succeeded, so raw access is switched
    // off on each of those outcomes.
    SetRawAccess(false);
    return scans;
}
