/*
 * Derives a simulated instrument's factory identity from its bench entry. The serial and revision
 * strings are normalised, the serial is mixed into a seed, and a seeded noise source then picks
 * the module number, dates, integration time, white tile and counters in a fixed order. Firmware
 * and programmable-logic versions come from a per-revision table, and the capability queries
 * follow from the revision letter and whether the device is a Vistro.
 */
#include "TavioIdentity.h"

#include "DeviceTypes.h"
#include "VirtualBus.h"

#include <QDateTime>
#include <QTimeZone>

namespace Kalvex {
namespace Bench {

namespace {

// Firmware and programmable-logic versions by hardware revision.
struct RevisionFacts
{
    char revision;
    const char* firmware;
    const char* cpld;
};
// Has an entry for every letter RevisionFor can return, so the lookup in Of always finds one.
const RevisionFacts Revisions[] = {
    {'A', "1.7.4", ""}, {'B', "2.1.0", ""}, {'C', "2.4.3", ""}, {'D', "3.0.8", "0x21"}, {'E', "3.6.12", "0x2A"},
};

quint64 Mix(quint64 value)
{
    // splitmix64: spreads neighbouring serial numbers far apart.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

} // namespace

bool TavioIdentity::IsVistro() const
{
    return deviceType == DeviceTypes::Vistro;
}

bool TavioIdentity::HasRulerSensor() const
{
    // Only Tavios of revision D or E have the ruler sensor; a Vistro never does, whatever its
    // revision.
    return !IsVistro() && revision >= 'D';
}

bool TavioIdentity::HasWavelengthLed() const
{
    return revision >= 'E';
}

QStringList TavioIdentity::MeasurementModes() const
{
    QStringList modes{"ReflectanceSpot", "ReflectanceScan"};
    // The second measuring channel came with the ruler sensor, whose test
    // scans in the dual mode.
    if (HasRulerSensor())
        modes << "DualReflectanceSpot" << "DualReflectanceScan";
    modes << "EmissionSpot" << "LampDrift";
    return modes;
}

QString TavioIdentity::FactoryCalibrationValue() const
{
    const QDate& d = factoryCalibration;
    // Before revision E the day comes first: day 7, month 3 gives 7 * 1000000 + 3 * 10000 + year.
    // From E on it is year * 10000 + 300 + 7. Both forms fit in 32 bits.
    const quint32 value = revision < 'E' ? quint32(d.day()) * 1000000 + quint32(d.month()) * 10000 + quint32(d.year())
                                         : quint32(d.year()) * 10000 + quint32(d.month()) * 100 + quint32(d.day());
    return QString::number(value);
}

std::optional<QString> TavioIdentity::Capability(const QString& key) const
{
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    if (key == "HasUVLed")
        return flag(revision >= 'E');
    if (key == "HasUVcutFilter")
        return flag(revision >= 'D');
    if (key == "HasWavelengthLed")
        return flag(HasWavelengthLed());
    if (key == "HasZebraRulerSensor")
        return flag(HasRulerSensor());
    if (key == "MaxRulerLength")
        return HasRulerSensor() ? QStringLiteral("0.60") : QStringLiteral("0");
    if (key == "HasIndicatorLed")
        return flag(revision >= 'D');
    if (key == "HasAmbientLight")
        return flag(revision >= 'E');
    if (key == "HasLowResolution")
        return flag(revision == 'A');
    if (key == "IsEmssionOnly")
        return flag(IsVistro());
    return std::nullopt;
}

quint32 TavioIdentity::SerialNumberFor(const QString& benchSerial)
{
    bool numeric = false;
    const qulonglong number = benchSerial.trimmed().toULongLong(&numeric);
    // A trimmed number in 1..10000000 is used unchanged. Otherwise the last six digits found
    // anywhere count, so "20000000" gives 1000000 and "TAV-0003" gives 1000003.
    if (numeric && number >= 1 && number <= 10000000)
        return quint32(number);
    QString digits;
    for (const QChar c : benchSerial) {
        if (c.isDigit())
            digits += c;
    }
    quint32 tail = digits.right(6).toUInt();
    // With no digit at all, a hash of the UTF-16 code units, spread by Mix and reduced modulo
    // 1000000, still lands in 1000000..1999999.
    if (digits.isEmpty()) {
        quint64 hash = 14695981039346656037ull; // FNV-1a: the same on every platform
        for (const QChar c : benchSerial)
            hash = (hash ^ c.unicode()) * 1099511628211ull;
        tail = quint32(Mix(hash) % 1000000);
    }
    return 1000000 + tail;
}

char TavioIdentity::RevisionFor(const QString& benchRevision)
{
    const QString letter = benchRevision.trimmed().toUpper();
    if (letter.size() == 1 && letter[0] >= QLatin1Char('A') && letter[0] <= QLatin1Char('E'))
        return letter[0].toLatin1();
    return 'E';
}

TavioIdentity TavioIdentity::Of(const VirtualInstrument& instrument)
{
    TavioIdentity identity;
    identity.benchId = instrument.id;
    identity.deviceType = instrument.deviceType;
    identity.serialNumber = SerialNumberFor(instrument.serial);
    identity.revision = RevisionFor(instrument.revision);
    identity.seed = Mix(identity.serialNumber);

    // Every pick draws from this one sequence, so the values depend on the order of the calls
    // below. Adding or moving a pick changes everything after it, and the spectral module pick,
    // made only from revision D on, shifts all later draws.
    SeededNoise facts(identity.seed);
    auto pick = [&facts](int from, int to) { return from + int(facts.Uniform() * (to - from + 1)); };

    for (const RevisionFacts& known : Revisions) {
        if (known.revision == identity.revision) {
            identity.firmware = QString::fromLatin1(known.firmware);
            identity.cpld = QString::fromLatin1(known.cpld);
        }
    }
    // A firmware string in the bench file overrides the revision's default.
    if (!instrument.firmware.isEmpty())
        identity.firmware = instrument.firmware;
    if (identity.revision >= 'D')
        identity.spectralModule = QStringLiteral("SMX%1-%2").arg(identity.revision == 'D' ? 3 : 4).arg(pick(10000, 99999));
    if (identity.revision >= 'E')
        identity.supplier = QStringLiteral("Serat Photonics");

    // Older revisions were made earlier.
    const int year = 2012 + (identity.revision - 'A') * 2 + pick(0, 1);
    // The year moves two steps per revision letter, plus 0 or 1, so revision C lands four or five
    // years after revision A's base, on a picked day of that year.
    identity.factoryCalibration = QDate(year, 1, 1).addDays(pick(0, 364));
    const QDateTime sold(identity.factoryCalibration.addDays(pick(20, 90)), QTime(9, 0), QTimeZone::utc());
    identity.warrantyStart = sold.toSecsSinceEpoch();
    // One draw in three (pick(0, 2) == 0) leaves the instrument never recertified. Otherwise
    // recertification follows the sale by two years plus up to 60 days.
    identity.recertification = pick(0, 2) == 0 ? 0 : sold.addYears(2).addDays(pick(0, 60)).toSecsSinceEpoch();

    identity.calibratedIntegrationTime = pick(1150, 1350);
    identity.whiteTile = Lab{95.0 + facts.Uniform() * 0.6, -0.8 + facts.Uniform() * 0.4, 1.5 + facts.Uniform() * 0.8};

    identity.spotCount = quint32(pick(800, 40000));
    identity.scanCount = quint32(pick(50, 6000));
    // Dark measurements are tied to spot measurements: 4000 spots give 1000 plus 20..400.
    identity.darkCount = identity.spotCount / 4 + quint32(pick(20, 400));
    identity.lampSeconds = pick(20000, 420000);
    return identity;
}

} // namespace Bench
} // namespace Kalvex
