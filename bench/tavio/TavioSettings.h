#pragma once

#include "UloOutcome.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace Kalvex {
namespace Bench {

// Whether value is one of allowed.
bool IsOneOf(const QString& value, std::initializer_list<const char*> allowed);

// What the library set on a Tavio during its session: the measurement mode
// and the options that come back to their defaults at every reset. A plain
// value; its Tavio guards it.
struct TavioSettings
{
    static const QString EmissionMode;
    static const QString LampDriftMode;

    QString mode;
    bool precision = false;
    QString illumination = QStringLiteral("D50");
    QString observer = QStringLiteral("TwoDegree");
    QString colorSpace = QStringLiteral("CIELab");
    QString indicatorLed = QStringLiteral("IndicatorLedOff");
    QString recognition = QStringLiteral("RecognitionEnabled");
    QString wavelengthRenewal = QStringLiteral("1");

    // Back to the defaults of a fresh session.
    void Reset() { *this = TavioSettings(); }
    bool Emission() const { return mode == EmissionMode; }
    bool LampDrift() const { return mode == LampDriftMode; }
    bool Dual() const { return mode.startsWith(QLatin1String("Dual")); }

    // The value of the option named key; nullopt for a key that names no setting.
    std::optional<QString> Get(const QString& key) const;
    // Sets the option named key to value (modes: the modes the instrument
    // offers); nullopt for a key that names no setting.
    std::optional<UloOutcome> Set(const QString& key, const QString& value, const QStringList& modes);
};

} // namespace Bench
} // namespace Kalvex
