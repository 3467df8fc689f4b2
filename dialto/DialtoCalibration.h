#pragma once

#include "DialtoSingleTest.h"

// "Calibration Test": selects each single measurement mode the instrument
// offers and lets the library calibrate it (the dial on its white tile).
class DialtoCalibration : public DialtoSingleTest
{
    Q_OBJECT

public:
    explicit DialtoCalibration(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

private:
    bool Calibrate(const char* stepName, const char* mode);
};
