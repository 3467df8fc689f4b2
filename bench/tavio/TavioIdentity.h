#pragma once

#include "TavioOptics.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace Kalvex {
namespace Bench {

struct VirtualInstrument;

// What a simulated Tavio (or Vistro) is, as it left the factory: identity,
// revision, capabilities, stored dates and the counters it arrived with.
// Everything is derived from the bench instrument, so one bench file always
// gives the same instruments.
struct TavioIdentity
{
    QString benchId;
    int deviceType = 0;       // DeviceTypes::Tavio or DeviceTypes::Vistro
    quint32 serialNumber = 0; // the instrument number, 1..10000000
    char revision = 'E';      // hardware revision 'A'..'E'
    quint64 seed = 0;         // of all its noise

    QString firmware;           // option 28001
    QString cpld;               // option 3008; empty before revision D
    QString spectralModule;     // option 28042, revision D and later
    QString supplier;           // "SupplierName", revision E
    QDate factoryCalibration;   // option 1212, in the revision's digit order
    qint64 warrantyStart = 0;   // option 13001, seconds since 1970 UTC
    qint64 recertification = 0; // option 13002, 0 when never recertified
    int calibratedIntegrationTime = 0; // CIT (option 3014), microseconds
    Lab whiteTile;              // its own white tile, as it measures it

    // Counters as the instrument arrived on the bench.
    quint32 spotCount = 0;
    quint32 scanCount = 0;
    quint32 darkCount = 0;
    double lampSeconds = 0;

    bool IsVistro() const;
    bool HasRulerSensor() const;
    bool HasWavelengthLed() const;
    QStringList MeasurementModes() const;
    // Option 1212: DDMMYYYY before revision E, YYYYMMDD from E on.
    QString FactoryCalibrationValue() const;
    // The capability options ("HasUVLed", ..., "IsEmssionOnly").
    std::optional<QString> Capability(const QString& key) const;

    static TavioIdentity Of(const VirtualInstrument& instrument);
    // The bench serial if it is an instrument number, else one made from it
    // ("TAV-0003" becomes 1000003).
    static quint32 SerialNumberFor(const QString& benchSerial);
    // A revision letter A to E from the bench file ("c" too); 'E' otherwise.
    static char RevisionFor(const QString& benchRevision);
};

} // namespace Bench
} // namespace Kalvex
