/*
 * Judges the raw sensor readings. On revisions before 'E', the mean of one dark reading must lie
 * within ±300 counts. Next, ten readings are stored in readings. NoiseResult then judges the mean
 * per-pixel standard deviation against a limit below 10. NoiseResult therefore depends on
 * NoiseMeasurements having filled readings earlier in the same run.
 */
#include "UloTestNoise.h"

#include "CheckerException.h"
#include "Clock.h"
#include "UloRawMeasurement.h"

#include <cmath>
#include <numeric>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {
constexpr int kReadings = UloTestNoise::Readings;
// In sensor counts: a dark level must stay near zero, and each pixel's
// scatter over the readings small.
const Kalvex::Limit kDarkLevel = Kalvex::Limit::Between(-300.0, 300.0);
const Kalvex::Limit kElectronicNoise = Kalvex::Limit::Below(10.0);
} // namespace

UloTestNoise::UloTestNoise(TestSuite* suite) : UloSingleTest(tr("Noise Tests"), "Noise Tests", suite) {}

void UloTestNoise::BuildSteps()
{
    RequireOpenDevice();
    // Only the first generation's sensor can drift in its dark level.
    if (OwnerSuite()->HardwareRevision < 'E')
        AddStep(&UloTestNoise::DarkMeasurement);
    AddStep(&UloTestNoise::NoiseMeasurements);
    AddStep(&UloTestNoise::NoiseResult);
}

// Averages every sample of a single reading. The step passes or fails by that judgement alone.
bool UloTestNoise::DarkMeasurement()
{
    AppendLog(tr("Dark measurement"), "Dark measurement");
    const std::vector<int32_t> samples = ReadSensorSamples(Handle());
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
    const bool passed = Judge("Dark level", mean, kDarkLevel);
    AppendResult(passed);
    AppendLog(QString(), QString(" (dark noise: %1)").arg(mean, 0, 'f', 3));
    return passed;
}

// Readings are appended to the member, each followed by PauseAfterReadingMs. The step itself
// always passes.
bool UloTestNoise::NoiseMeasurements()
{
    AppendLog(tr("Noise measurements"), "Noise measurements");
    for (int i = 0; i < kReadings; ++i) {
        readings.push_back(ReadSensorSamples(Handle()));
        Kalvex::Clock::Sleep(PauseAfterReadingMs);
    }
    AppendResult(true);
    return true;
}

// Uses only the first n pixels, n being the length of the shortest reading. It throws with fewer
// than two readings or no common pixel. The deviation is the sample one, dividing by k-1. Example:
// a pixel read 10, 12 and 14 has mean 12, squares 8, variance 4 and deviation 2. The result
// averages such deviations over all pixels.
double UloTestNoise::ElectronicNoise(const std::vector<std::vector<int32_t>>& readings)
{
    const size_t k = readings.size();
    size_t n = readings.front().size();
    for (const auto& reading : readings)
        n = std::min(n, reading.size());
    if (k < 2 || n == 0)
        throw CheckerException(std::string("Too few noise samples"));

    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double mean = 0.0;
        for (const auto& reading : readings)
            mean += reading[i];
        mean /= double(k);
        double squares = 0.0;
        for (const auto& reading : readings)
            squares += (reading[i] - mean) * (reading[i] - mean);
        // Variance and deviation are rounded to float precision before they are summed in double.
        const float variance = float(squares / double(k - 1));
        sum += double(float(std::sqrt(variance)));
    }
    return sum / double(n);
}

bool UloTestNoise::NoiseResult()
{
    AppendLog(tr("Noise result"), "Noise result");
    // Empty only when NoiseMeasurements did not run or stored nothing.
    if (readings.empty())
        throw CheckerException(std::string("No spot measurements in previous test"));
    const double noise = ElectronicNoise(readings);
    const bool passed = Judge("Electronic noise", noise, kElectronicNoise);
    AppendResult(passed);
    AppendLog(QString(), QString(" (electronic noise: %1)").arg(noise, 0, 'f', 3));
    return passed;
}
