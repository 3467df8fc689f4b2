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
    QString illumination;
    QString observer;
    QString colorSpace;
    QString indicatorLed;
    QString recognition;
    QString wavelengthRenewal;

    // Back to the defaults of a fresh session: no mode, D50, 2°, "CIELab".
    void Reset();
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
