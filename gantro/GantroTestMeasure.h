#pragma once

#include "GantroMovingTest.h"

// The mounted Tavio calibrates on the table's white tile, takes a spot
// measurement and runs a scan; only the library's answers are judged.
class GantroTestMeasure : public GantroMovingTest
{
    Q_OBJECT

public:
    explicit GantroTestMeasure(TestSuite* suite);

    void BuildSteps() override;
    void Cleanup() override;

    static constexpr int CalibrationAttempts = 3;

private:
    bool Calibration();
    bool SpotMeasurement();
    bool ScanMeasurement();
    // The disposer checks the switch to spot measurements.
    bool SpotMode(UloResultDisposer& disposer);
};
