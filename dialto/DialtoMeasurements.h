#pragma once

#include "Dialto.h"
#include "DialtoSingleTest.h"

#include <vector>

// Sample standard deviation of every column over the rows (divided by
// n - 1); empty when the rows differ in length or there are fewer than two.
std::vector<double> ColumnDeviations(const std::vector<std::vector<double>>& rows);

// "Measurement Test": the instrument's LED data against fixed ranges, raw
// dark scans for the sensor's electronic noise and lit scans for the lamp's
// warm-up, all without the person's help.
class DialtoMeasurements : public DialtoSingleTest
{
    Q_OBJECT

public:
    // Limits, all inclusive.
    static constexpr unsigned MaxLedTemperatureRange = 3;
    static constexpr int MinMeasuredLedTemperature = 499, MaxMeasuredLedTemperature = 3800;
    static constexpr int MinDutyCycle = 8, MaxDutyCycle = 31;
    static constexpr int MinAdFeedback = 3200, MaxAdFeedback = 4000;
    static constexpr double MinMeanNoise = 0.3, MaxMeanNoise = 1.2;
    static constexpr double MaxChannelNoise = 6.0;
    static constexpr int MinLampSpread = 20, MaxLampSpread = 4096;

    static constexpr int DarkScans = 20, BrightScans = 200;
    static constexpr double DarkIntegrationTime = 10.0, BrightIntegrationTime = 15.0;

    explicit DialtoMeasurements(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;
    void Cleanup() override;

    // The judgements, on given values (the steps feed them the instrument's).
    static bool InstrumentDataInRange(const QString& lt, const QString& mlt, const QString& dc, const QString& adf,
                                      QString* developerText);
    static bool NoiseInRange(const RawScanList& dark, QString* developerText);
    static bool NoiseAcceptable(size_t spectralCount, size_t channelCount, double meanSpectral, double dark3,
                                double dark4);
    static bool LampSpreadInRange(const RawScanList& bright, QString* developerText);

private:
    bool Prepare();
    bool InstrumentData();
    bool DarkMeasurement();
    bool CheckNoise();
    bool BrightMeasurement();
    bool LampDrift();
    bool Measure(RawScanList& into, int count, double integrationTime, bool illuminated, bool clearOnFailure);

    RawScanList darkScans;
    RawScanList brightScans;
};
