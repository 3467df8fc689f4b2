#pragma once

#include "UloSingleTest.h"

#include <vector>

// Checks the sensor electronics with raw readings: the dark level on older
// hardware, then the pixel-by-pixel scatter of ten readings.
class UloTestNoise : public UloSingleTest
{
    Q_OBJECT

public:
    // Sensor readings of the noise measurement, with a pause after each.
    static constexpr int Readings = 10;
    static constexpr int PauseAfterReadingMs = 10;

    explicit UloTestNoise(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

    // Mean over pixels of each pixel's standard deviation across readings.
    static double ElectronicNoise(const std::vector<std::vector<int32_t>>& readings);

private:
    bool DarkMeasurement();
    bool NoiseMeasurements();
    bool NoiseResult();

    std::vector<std::vector<int32_t>> readings;
};
