#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

// One raw reading of the Dialto's sensor: 137 values. Indexes 2 and 3 are
// electronic reference channels, 6..133 the 128 spectral pixels, 136 the
// lamp temperature.
using RawScan = std::vector<int32_t>;
using RawScanList = std::vector<RawScan>;

// The instrument's raw side for the measurement checks: its tick length and
// chip identity as read at construction, and raw dark or lit scans taken
// through the library's service call.
class Dialto : public QObject
{
    Q_OBJECT

public:
    static constexpr int ScanValues = 137;

    // Reads "TickDuration", "MinimalIntegrationTickCount" and "ChipId", then
    // resets the library's options. A value that is not a number throws
    // boost::bad_lexical_cast.
    explicit Dialto(int deviceNumber);

    // "xx-xxxxxxxxxxxxxx" from the chip's 8 identity bytes; empty when the
    // library cannot read them.
    QString ReadChipIdentity();
    // count scans of integrationTime (units of the tick duration times
    // 1000); empty when anything fails, fewer scans come back or another
    // chip answers than at construction.
    RawScanList MeasureRawScans(int count, double integrationTime, bool illuminated);

    // The integration ticks for a time: raised to the minimal count and held
    // within what the service call can carry; nothing for a tick duration
    // that is zero, negative or not a number.
    static bool TicksFor(double integrationTime, double tickDuration, uint32_t minimalTicks, int32_t* ticks);

    double TickDuration() const { return tickDuration; }
    uint32_t MinimalTickCount() const { return minimalTickCount; }
    QString ChipIdentity() const { return chipIdentity; }

private:
    void SetRawAccess(bool on);

    double tickDuration = 0;
    uint32_t minimalTickCount = 0;
    QString chipIdentity;
    int deviceNumber = 0;
};
