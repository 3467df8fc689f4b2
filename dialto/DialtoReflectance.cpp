/*
 * Measures one reflectance spot again and again through the Dialto library, checks the colours and
 * then runs one counted scan. Spot sets single reflectance mode with CIELab colours under D50 and
 * the two-degree observer. Each of the Measurements Measure steps triggers a measurement and
 * appends its L*, a* and b* to colours, which CheckResult and Drift judge through the public
 * ResultsUsable and DriftSmall; tests call these with colours of their own. Scan switches to
 * scanning mode and checks the sample count, and Cleanup clears the colours and resets the sensor
 * position and scan count options.
 */
#include "DialtoReflectance.h"

#include "DialtoLibrary.h"
#include "DialtoMeasurements.h"

#include <cmath>
#include <iterator>
#include <limits>

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

namespace {
// Every measurement of the spot must see it lit.
const Kalvex::Limit kLightness = Kalvex::Limit::Above(30.0);
// The spot measured again and again gives the same colour: the standard
// deviation of each of L*, a* and b* over the measurements.
const Kalvex::Limit kRepeatability = Kalvex::Limit::Below(0.1);
} // namespace

DialtoReflectance::DialtoReflectance(TestSuite* suite)
    : DialtoSingleTest(tr("Reflectance test"), "Reflectance test", suite)
{
}

void DialtoReflectance::BuildSteps()
{
    // Measure is added Measurements times (20), one colour per step; each step takes its number
    // from how many colours are stored.
    AddStep(&DialtoReflectance::Spot);
    for (int i = 0; i < Measurements; ++i)
        AddStep(&DialtoReflectance::Measure);
    AddStep(&DialtoReflectance::CheckResult);
    AddStep(&DialtoReflectance::Drift);
    AddStep(&DialtoReflectance::Scan);
}

void DialtoReflectance::Cleanup()
{
    colours.clear();
    // Undoes the IgnoreSensorPosition set by Spot and any counted scan count left by Scan,
    // whatever step the run stopped at.
    SetOption("IgnoreSensorPosition", "no");
    SetOption("MeasurementCountedScanCount", "0");
}

bool DialtoReflectance::Spot()
{
    AppendLog(tr("Reflectance spot"), "Reflectance spot");
    // Emptied here so that the numbering of Measure starts at 1 on every run.
    colours.clear();
    const std::pair<const char*, const char*> settings[] = {
        {"MeasurementMode", "SingleReflectance"},      {"IgnoreSensorPosition", "yes"},
        {"Colorimetric.Illumination", "D50"},          {"Colorimetric.Observer", "TwoDegree"},
        {"ColorSpaceDescription.Type", "CIELab"},
    };
    for (const auto& [key, value] : settings) {
        // The first option the library refuses ends the step with its error text; the options
        // after it stay unset.
        if (SetOption(key, value) != DIALTO_OK)
            return FailWithLastError();
    }
    AppendResult(true);
    return true;
}

bool DialtoReflectance::Measure()
{
    // With three colours stored this logs Measurement 4; a failed Measure stores nothing, so the
    // next one repeats its number.
    const int n = int(colours.size()) + 1;
    AppendLog(tr("Measurement %1").arg(n), QString("Measurement %1").arg(n));
    DialtoLibrary& library = DialtoLibrary::Instance();
    if (library.TriggerMeasurement() != DIALTO_OK)
        return FailWithLastError();
    float lab[3] = {0, 0, 0};
    // On a failed read the step ends before anything is stored, so colours holds only colours that
    // were read.
    if (library.GetResult(lab, 0) != DIALTO_OK)
        return FailWithLastError();
    colours.push_back({double(lab[0]), double(lab[1]), double(lab[2])});
    AppendResult(true);
    AppendLog(QString(), QString(" (L=%1 a=%2 b=%3)")
                             .arg(double(lab[0]), 0, 'f', 3)
                             .arg(double(lab[1]), 0, 'f', 3)
                             .arg(double(lab[2]), 0, 'f', 3));
    return true;
}

bool DialtoReflectance::ResultsUsable(const std::vector<Lab>& values)
{
    // An empty list fails before Judge, so nothing is recorded for it.
    if (values.empty())
        return false;
    // The darkest measurement decides; one that is no number decides too.
    double lowest = std::numeric_limits<double>::infinity();
    for (const Lab& lab : values) {
        const double lightness = lab.empty() ? std::numeric_limits<double>::quiet_NaN() : lab[0];
        if (std::isnan(lightness) || lightness < lowest)
            lowest = lightness;
        if (std::isnan(lowest))
            break;
    }
    // Judged before the count is checked, so the lightness is recorded even when the count fails:
    // 19 colours at 94.6 record a pass and still return false.
    const bool lit = Judge("Lowest L*", lowest, kLightness);
    // Above is exclusive: a lowest L* of exactly 30 fails.
    return values.size() == size_t(Measurements) && lit;
}

bool DialtoReflectance::CheckResult()
{
    AppendLog(tr("Check measurement result"), "Check measurement result");
    const QString integrationTime = Option("IntegrationTime");
    const bool passed = ResultsUsable(colours);
    AppendResult(passed);
    AppendLog(QString(), "(IT = " + integrationTime + ")");
    return passed;
}

bool DialtoReflectance::DriftSmall(const std::vector<Lab>& values, QString* developerText)
{
    // Columns are L*, a* and b* over the colours; fewer than two colours or colours of different
    // lengths give an empty list, which DeviationsSmall reports by its size.
    return DeviationsSmall(ColumnDeviations(values), developerText);
}

bool DialtoReflectance::DeviationsSmall(const std::vector<double>& deviations, QString* developerText)
{
    // Any count other than three records nothing, and the text shows the size instead.
    if (deviations.size() != 3) {
        *developerText = QString("(Standard Deviation size = %1)").arg(deviations.size());
        return false;
    }
    static const char* const names[] = {"L* standard deviation", "a* standard deviation", "b* standard deviation"};
    // Every component is recorded; the text shows them up to the first that
    // is too large.
    QString written;
    bool passed = true;
    for (size_t i = 0; i < std::size(names); ++i) {
        const bool small = Judge(names[i], deviations[i], kRepeatability);
        // After the first failure passed stays false and written stops growing, while Judge still
        // records all three. Example: 0.01, 0.3, 0.9 gives " (0.010 0.300)".
        if (passed) {
            written += QString::number(deviations[i], 'f', 3) + " ";
            passed = small;
        }
    }
    *developerText = passed ? QString() : " (" + written.trimmed() + ")";
    return passed;
}

bool DialtoReflectance::Drift()
{
    AppendLog(tr("Reflectance drift"), "Reflectance drift");
    QString text;
    const bool passed = DriftSmall(colours, &text);
    AppendResult(passed);
    if (!text.isEmpty())
        AppendLog(QString(), text);
    return passed;
}

bool DialtoReflectance::Scan()
{
    AppendLog(tr("Reflectance scan"), "Reflectance scan");
    DialtoLibrary& library = DialtoLibrary::Instance();
    if (SetOption("MeasurementMode", "ScanningReflectance") != DIALTO_OK)
        return FailWithLastError();
    // The result of these two calls is not checked; only the mode change and the trigger decide
    // the step.
    SetOption("Recognition", "RecognitionDisabled");
    SetOption("MeasurementCountedScanCount", QString::number(ScanSamples));
    if (library.TriggerMeasurement() != DIALTO_OK) {
        // The scan's own error, before the reset below may replace it.
        const QString error = Option("LastErrorText");
        // The count goes back to 0 on both paths so that no later measurement inherits the counted
        // scan.
        SetOption("MeasurementCountedScanCount", "0");
        return FailWith(error);
    }
    const int samples = library.GetSampleCount();
    // Exactly ScanSamples (300) samples pass.
    const bool passed = samples == ScanSamples;
    AppendResult(passed);
    AppendLog(QString(), QString(" (Samples: %1)").arg(samples));
    SetOption("MeasurementCountedScanCount", "0");
    return passed;
}
