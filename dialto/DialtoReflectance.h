#pragma once

#include "DialtoSingleTest.h"

#include <vector>

// "Reflectance test": the same spot measured Measurements times in single
// reflectance mode, its lightness and repeatability checked, then one
// counted scan in scanning mode.
class DialtoReflectance : public DialtoSingleTest
{
    Q_OBJECT

public:
    static constexpr int Measurements = 20;
    static constexpr int ScanSamples = 300;

    explicit DialtoReflectance(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;
    void Cleanup() override;

    using Lab = std::vector<double>;
    // The judgements on given colours, recorded for the running step;
    // developerText gets what the step logs.
    bool ResultsUsable(const std::vector<Lab>& colours);
    bool DriftSmall(const std::vector<Lab>& colours, QString* developerText);
    // The deviations in the order L, a, b against the limit; the text stops
    // at the first that is not below it.
    bool DeviationsSmall(const std::vector<double>& deviations, QString* developerText);

private:
    bool Spot();
    bool Measure();
    bool CheckResult();
    bool Drift();
    bool Scan();

    std::vector<Lab> colours;
};
