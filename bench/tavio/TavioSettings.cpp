/*
 * Holds the session options of a simulated Tavio and reads or writes them by key. MeasurementMode
 * and PrecisionCalibration are handled directly. Every other known key goes through a static table
 * whose pointers to members let Get and Set share one list of keys, fields and allowed values.
 * Both return nullopt for any other key, and Set answers a rejected value with an invalid-argument
 * outcome whose text names the value and the key.
 */
#include "TavioSettings.h"

#include <algorithm>
#include <iterator>

namespace Kalvex {
namespace Bench {

const QString TavioSettings::EmissionMode = QStringLiteral("EmissionSpot");
const QString TavioSettings::LampDriftMode = QStringLiteral("LampDrift");

bool IsOneOf(const QString& value, std::initializer_list<const char*> allowed)
{
    // Compares as Latin-1 and case-sensitively, so each allowed entry must match exactly.
    return std::any_of(allowed.begin(), allowed.end(), [&value](const char* a) { return value == QLatin1String(a); });
}

namespace {

// The options that choose among fixed values, with the setting each keeps.
struct Choice
{
    const char* key;
    QString TavioSettings::*setting;
    QStringList allowed;
};

const Choice* ChoiceOf(const QString& key)
{
    // Built once on first use; the lookup is a linear search for an exact key match.
    static const Choice choices[] = {
        {"Colorimetric.Illumination", &TavioSettings::illumination, {"D50", "D65", "A", "F11", "Emission"}},
        {"Colorimetric.Observer", &TavioSettings::observer, {"TwoDegree", "TenDegree"}},
        {"ColorSpaceDescription.Type", &TavioSettings::colorSpace, {"CIELab", "CIEXYZ"}},
        {"IndicatorLedKey", &TavioSettings::indicatorLed,
         {"IndicatorLedSucceeded", "IndicatorLedFailed", "IndicatorLedOff"}},
        {"RecognitionKey", &TavioSettings::recognition, {"RecognitionEnabled", "RecognitionDisabled"}},
        {"32004", &TavioSettings::wavelengthRenewal, {"-1", "0", "1"}},
    };
    const auto found = std::find_if(std::begin(choices), std::end(choices),
                                    [&key](const Choice& choice) { return key == QLatin1String(choice.key); });
    return found == std::end(choices) ? nullptr : found;
}

UloOutcome OneOf(const QString& key, const QString& value, const QStringList& allowed)
{
    if (allowed.contains(value))
        return UloOutcome::Success();
    return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                               QStringLiteral("Invalid value '%1' for option '%2'").arg(value, key));
}

} // namespace

std::optional<QString> TavioSettings::Get(const QString& key) const
{
    if (key == "MeasurementMode")
        return mode;
    if (key == "PrecisionCalibration")
        return QString::fromLatin1(precision ? "1" : "0");
    if (const Choice* choice = ChoiceOf(key))
        return this->*choice->setting;
    return std::nullopt;
}

std::optional<UloOutcome> TavioSettings::Set(const QString& key, const QString& value, const QStringList& modes)
{
    if (key == "MeasurementMode") {
        // Only modes in the caller's list are accepted; on a refusal the mode keeps its old value.
        if (!modes.contains(value))
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                       QStringLiteral("Measurement mode '%1' is not available on this instrument").arg(value));
        mode = value;
        return UloOutcome::Success();
    }
    if (key == "PrecisionCalibration") {
        // Precision is written before the check, so any value but "1" turns it off, even when it
        // was on. For example, "2" switches precision off and the call still returns a failure.
        precision = value == "1"; // an invalid value leaves it off
        return OneOf(key, value, {"0", "1"});
    }
    const Choice* choice = ChoiceOf(key);
    if (!choice)
        return std::nullopt;
    const UloOutcome outcome = OneOf(key, value, choice->allowed);
    // A table setting changes only on a valid value; an invalid one leaves the old value in place.
    if (outcome.Ok())
        this->*choice->setting = value;
    return outcome;
}

} // namespace Bench
} // namespace Kalvex
