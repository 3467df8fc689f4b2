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
    static constexpr int DarkScans = 20, BrightScans = 200;
    static constexpr double DarkIntegrationTime = 10.0, BrightIntegrationTime = 15.0;

    explicit DialtoMeasurements(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;
    void Cleanup() override;

    // The judgements, on given values (the steps feed them the instrument's);
    // each judges and records its measurements for the running step.
    bool InstrumentDataInRange(const QString& lt, const QString& mlt, const QString& dc, const QString& adf,
                               QString* developerText);
    bool NoiseInRange(const RawScanList& dark, QString* developerText);
    bool NoiseAcceptable(size_t spectralCount, size_t channelCount, double meanSpectral, double dark3, double dark4);
    bool LampSpreadInRange(const RawScanList& bright, QString* developerText);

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
