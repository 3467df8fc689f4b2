#include "TavioSettings.h"

#include <algorithm>

namespace Kalvex {
namespace Bench {

const QString TavioSettings::EmissionMode = QStringLiteral("EmissionSpot");
const QString TavioSettings::LampDriftMode = QStringLiteral("LampDrift");

bool IsOneOf(const QString& value, std::initializer_list<const char*> allowed)
{
    return std::any_of(allowed.begin(), allowed.end(), [&value](const char* a) { return value == QLatin1String(a); });
}

void TavioSettings::Reset()
{
    mode.clear();
    precision = false;
    illumination = QStringLiteral("D50");
    observer = QStringLiteral("TwoDegree");
    colorSpace = QStringLiteral("CIELab");
    indicatorLed = QStringLiteral("IndicatorLedOff");
    recognition = QStringLiteral("RecognitionEnabled");
    wavelengthRenewal = QStringLiteral("1");
}

std::optional<QString> TavioSettings::Get(const QString& key) const
{
    if (key == "MeasurementMode")
        return mode;
    if (key == "PrecisionCalibration")
        return QString::fromLatin1(precision ? "1" : "0");
    if (key == "Colorimetric.Illumination")
        return illumination;
    if (key == "Colorimetric.Observer")
        return observer;
    if (key == "ColorSpaceDescription.Type")
        return colorSpace;
    if (key == "IndicatorLedKey")
        return indicatorLed;
    if (key == "RecognitionKey")
        return recognition;
    if (key == "32004")
        return wavelengthRenewal;
    return std::nullopt;
}

std::optional<UloOutcome> TavioSettings::Set(const QString& key, const QString& value, const QStringList& modes)
{
    auto choose = [&](QString& setting, std::initializer_list<const char*> allowed) {
        if (!IsOneOf(value, allowed))
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                       QStringLiteral("Invalid value '%1' for option '%2'").arg(value, key));
        setting = value;
        return UloOutcome::Success();
    };
    if (key == "MeasurementMode") {
        if (!modes.contains(value))
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                       QStringLiteral("Measurement mode '%1' is not available on this instrument").arg(value));
        mode = value;
        return UloOutcome::Success();
    }
    if (key == "PrecisionCalibration") {
        // An invalid value leaves it off.
        QString setting;
        const UloOutcome outcome = choose(setting, {"0", "1"});
        precision = setting == "1";
        return outcome;
    }
    if (key == "Colorimetric.Illumination")
        return choose(illumination, {"D50", "D65", "A", "F11", "Emission"});
    if (key == "Colorimetric.Observer")
        return choose(observer, {"TwoDegree", "TenDegree"});
    if (key == "ColorSpaceDescription.Type")
        return choose(colorSpace, {"CIELab", "CIEXYZ"});
    if (key == "IndicatorLedKey")
        return choose(indicatorLed, {"IndicatorLedSucceeded", "IndicatorLedFailed", "IndicatorLedOff"});
    if (key == "RecognitionKey")
        return choose(recognition, {"RecognitionEnabled", "RecognitionDisabled"});
    if (key == "32004")
        return choose(wavelengthRenewal, {"-1", "0", "1"});
    return std::nullopt;
}

} // namespace Bench
} // namespace Kalvex
