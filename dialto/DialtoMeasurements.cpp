/*
 * Checks a Dialto in six steps without the person's help. It reads four LED readings as text
 * options and judges them against fixed ranges. It then takes raw dark scans and judges the
 * standard deviation of the spectral pixels and of two reference channels, and finally takes lit
 * scans and judges how far the LED temperature moves. Each step measures or reads, then calls a
 * public judging method that takes plain values, so tests can feed it directly; each judgement
 * records its measurements through Judge and fills a text the step logs. The scans live in members
 * between steps, so the noise and drift steps need the measuring steps before them.
 */
#include "DialtoMeasurements.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace {
// Spectral pixels are scan values 6 through 133 (6 + 128 - 1); value 136 is read as the LED
// temperature of a lit scan.
constexpr int kSpectralFirst = 6;
constexpr int kSpectralPixels = 128;
constexpr int kLampTemperature = 136;

// The instrument's own readings of its LED, in its raw units.
const Kalvex::Limit kLedTemperatureRange = Kalvex::Limit::Within(0, 3);
// Within includes both ends: 499 and 3800 pass, 498 and 3801 fail.
const Kalvex::Limit kLedTemperature = Kalvex::Limit::Within(499, 3800);
const Kalvex::Limit kDutyCycle = Kalvex::Limit::Within(8, 31);
const Kalvex::Limit kAdFeedback = Kalvex::Limit::Within(3200, 4000);
// The sensor's noise in the dark, as standard deviations in sensor counts:
// the mean over the spectral pixels, and each electronic reference channel.
const Kalvex::Limit kSpectralNoise = Kalvex::Limit::Within(0.3, 1.2);
// Only an upper bound, included: 6.0 passes, 6.0001 fails.
const Kalvex::Limit kChannelNoise = Kalvex::Limit::AtMost(6.0);
// How far the LED temperature moves over the lit scans: a lamp that does not
// warm up at all is as suspect as one that runs away.
const Kalvex::Limit kLedTemperatureSpread = Kalvex::Limit::Within(20, 4096);
} // namespace

// Each row is one observation and each column one quantity, giving one deviation per column.
// Example: a column holding 999, 1000 and 1001 has mean 1000 and squares summing to 2; 2 / (3 - 1)
// = 1, so its deviation is 1.
std::vector<double> ColumnDeviations(const std::vector<std::vector<double>>& rows)
{
    const size_t n = rows.size();
    // With fewer than two rows n - 1 would be zero, so the result is empty instead of a division
    // by zero.
    if (n < 2)
        return {};
    // Every row must be as long as the first: a ragged table gives an empty result, which callers
    // see as a wrong size instead of reading past a short row.
    const size_t width = rows.front().size();
    for (const auto& row : rows) {
        if (row.size() != width)
            return {};
    }
    std::vector<double> deviations(width, 0.0);
    for (size_t c = 0; c < width; ++c) {
        double sum = 0;
        for (const auto& row : rows)
            sum += row[c];
        // Two passes per column, the mean first and then the squared distances from it.
        const double mean = sum / double(n);
        double squares = 0;
        for (const auto& row : rows)
            squares += (row[c] - mean) * (row[c] - mean);
        deviations[c] = std::sqrt(squares / double(n - 1));
    }
    return deviations;
}

DialtoMeasurements::DialtoMeasurements(TestSuite* suite)
    : DialtoSingleTest(tr("Measurement Test"), "Measurement Test", suite)
{
}

void DialtoMeasurements::BuildSteps()
{
    // The order is needed: CheckNoise judges the darkScans that DarkMeasurement fills, and
    // LampDrift judges the brightScans that BrightMeasurement fills.
    AddStep(&DialtoMeasurements::Prepare);
    AddStep(&DialtoMeasurements::InstrumentData);
    AddStep(&DialtoMeasurements::DarkMeasurement);
    AddStep(&DialtoMeasurements::CheckNoise);
    AddStep(&DialtoMeasurements::BrightMeasurement);
    AddStep(&DialtoMeasurements::LampDrift);
}

void DialtoMeasurements::Cleanup()
{
    darkScans.clear();
    brightScans.clear();
}

bool DialtoMeasurements::Prepare()
{
    AppendLog(tr("Prepare Measurements"), "Prepare Measurements");
    // Starting empty keeps scans of an earlier run from reaching this run's judgements when a
    // measurement fails.
    darkScans.clear();
    brightScans.clear();
    AppendResult(true);
    return true;
}

bool DialtoMeasurements::InstrumentDataInRange(const QString& lt, const QString& mlt, const QString& dc,
                                               const QString& adf, QString* developerText)
{
    // The entries hold references to the caller's texts and the file's limits, so they must not
    // outlive this call.
    const struct
    {
        const char* name;
        const QString& text;
        const Kalvex::Limit& limit;
    } readings[] = {
        {"LED temperature range", lt, kLedTemperatureRange},
        {"LED temperature", mlt, kLedTemperature},
        {"Duty cycle", dc, kDutyCycle},
        {"AD feedback", adf, kAdFeedback},
    };
    bool inRange = true;
    // What the developer text prints: a reading that is no number prints 0, so "warm" as MLT shows
    // "MLT: 0".
    int shown[4] = {};
    for (size_t i = 0; i < std::size(readings); ++i) {
        bool number = false;
        // Surrounding white space is trimmed before parsing; an empty text does not parse and
        // leaves number false.
        const int value = readings[i].text.trimmed().toInt(&number);
        // A text that is no number is no reading: the check fails without one.
        const bool passed = number && Judge(readings[i].name, value, readings[i].limit);
        // The loop goes on after a failure, so every reading is still judged and recorded.
        inRange = inRange && passed;
        shown[i] = number ? value : 0;
    }
    *developerText =
        QString(" (LT: %1  MLT: %2  DC: %3  ADF: %4)").arg(shown[0]).arg(shown[1]).arg(shown[2]).arg(shown[3]);
    return inRange;
}

bool DialtoMeasurements::InstrumentData()
{
    AppendLog(tr("Instrument Data"), "Instrument Data");
    QString text;
    const bool passed = InstrumentDataInRange(Option("LEDTemperatureRange"), Option("MeasuredLEDTemperature"),
                                              Option("DutyCycle"), Option("ADFeedback"), &text);
    AppendResult(passed);
    AppendLog(QString(), text);
    return passed;
}

bool DialtoMeasurements::Measure(RawScanList& into, int count, double integrationTime, bool illuminated,
                                 bool clearOnFailure)
{
    Dialto dialto(0);
    RawScanList scans = dialto.MeasureRawScans(count, integrationTime, illuminated);
    // Passes only with exactly count scans whose first scan has Dialto::ScanValues values; an
    // empty batch fails on the count before front is reached.
    const bool passed = int(scans.size()) == count && scans.front().size() == size_t(Dialto::ScanValues);
    AppendResult(passed);
    if (passed) {
        // Moved in only on success, so the member never holds a short batch.
        into = std::move(scans);
        return true;
    }
    // Dark scans are emptied on failure so that CheckNoise has nothing to judge and fails; the
    // bright list is left as it was.
    if (clearOnFailure)
        into.clear();
    // Logs how many scans came and the length of the first, or 0 when none came.
    AppendLog(QString(), QString(" (Size: %1/%2)").arg(scans.size()).arg(scans.empty() ? 0 : scans.front().size()));
    return false;
}

bool DialtoMeasurements::DarkMeasurement()
{
    AppendLog(tr("Dark measurement"), "Dark measurement");
    return Measure(darkScans, DarkScans, DarkIntegrationTime, false, true);
}

bool DialtoMeasurements::NoiseInRange(const RawScanList& dark, QString* developerText)
{
    std::vector<std::vector<double>> spectral;
    std::vector<std::vector<double>> channels;
    for (const RawScan& scan : dark) {
        // Both ends are clamped to the scan length, so a short scan gives a shorter or empty row
        // instead of reading out of range; a pixel count other than 128 then fails in
        // NoiseAcceptable.
        const size_t first = std::min<size_t>(kSpectralFirst, scan.size());
        const size_t last = std::min<size_t>(first + kSpectralPixels, scan.size());
        spectral.emplace_back(scan.begin() + long(first), scan.begin() + long(last));
        // Values 2 and 3 are the two channels reported as dark 3 and dark 4; a scan too short for
        // them adds an empty row, which leaves the channel deviations empty.
        channels.push_back(scan.size() > 3 ? std::vector<double>{double(scan[2]), double(scan[3])}
                                           : std::vector<double>{});
    }
    const std::vector<double> pixels = ColumnDeviations(spectral);
    const std::vector<double> channel = ColumnDeviations(channels);
    // Mean of the pixel deviations; with none it is 0 and serves only the text.
    const double mean =
        pixels.empty() ? 0.0 : std::accumulate(pixels.begin(), pixels.end(), 0.0) / double(pixels.size());
    const double dark3 = channel.size() > 0 ? channel[0] : 0.0;
    const double dark4 = channel.size() > 1 ? channel[1] : 0.0;
    *developerText = QString("(Standard Deviation size = %1 / %2 - bright: %3  dark 3: %4  dark 4: %5)")
                         .arg(pixels.size())
                         .arg(channel.size())
                         .arg(mean, 0, 'f', 3)
                         .arg(dark3, 0, 'f', 3)
                         .arg(dark4, 0, 'f', 3);
    // The counts go along so that NoiseAcceptable can reject a part that could not be worked out.
    return NoiseAcceptable(pixels.size(), channel.size(), mean, dark3, dark4);
}

bool DialtoMeasurements::NoiseAcceptable(size_t spectralCount, size_t channelCount, double meanSpectral, double dark3,
                                         double dark4)
{
    // Without every pixel, or without both channels, that part has no noise
    // to judge (its value is only what the text shows) and the check fails.
    bool passed = spectralCount == size_t(kSpectralPixels) && Judge("Spectral noise", meanSpectral, kSpectralNoise);
    // Returning here judges neither channel, so nothing is recorded for them; the spectral
    // judgement above is already recorded.
    if (channelCount != 2)
        return false;
    // Both channels are judged, and so recorded, before the results are combined.
    const bool quiet3 = Judge("Dark 3 noise", dark3, kChannelNoise);
    const bool quiet4 = Judge("Dark 4 noise", dark4, kChannelNoise);
    return passed && quiet3 && quiet4;
}

bool DialtoMeasurements::CheckNoise()
{
    AppendLog(tr("Check electronic noise"), "Check electronic noise");
    QString text;
    const bool passed = NoiseInRange(darkScans, &text);
    AppendResult(passed);
    AppendLog(QString(), text);
    return passed;
}

bool DialtoMeasurements::BrightMeasurement()
{
    AppendLog(tr("Bright measurement"), "Bright measurement");
    return Measure(brightScans, BrightScans, BrightIntegrationTime, true, false);
}

bool DialtoMeasurements::LampSpreadInRange(const RawScanList& bright, QString* developerText)
{
    // These start values show in the text when no scan is long enough to hold the temperature.
    int minimum = 100000;
    int maximum = 0;
    bool read = false;
    for (const RawScan& scan : bright) {
        // A scan without value 136 is skipped, not read out of range.
        if (scan.size() <= size_t(kLampTemperature))
            continue;
        minimum = std::min(minimum, int(scan[kLampTemperature]));
        maximum = std::max(maximum, int(scan[kLampTemperature]));
        read = true;
    }
    *developerText = QString(" (LedTemp spawn: %1/%2)").arg(minimum).arg(maximum);
    // No scan read the temperature: the start values are no spread.
    if (!read)
        return false;
    // The difference is taken in 64 bits so that extreme readings cannot overflow an int. Example:
    // 1850 and 1870 give 20, the lowest spread that passes.
    return Judge("LED temperature spread", double(qint64(maximum) - qint64(minimum)), kLedTemperatureSpread);
}

bool DialtoMeasurements::LampDrift()
{
    AppendLog(tr("Reflectance drift"), "Reflectance drift");
    QString text;
    const bool passed = LampSpreadInRange(brightScans, &text);
    AppendResult(passed);
    AppendLog(QString(), text);
    return passed;
}
