#pragma once

#include "UloTestReflectance.h"

// The long-term lamp test: spot calibration, a block of ten spot
// measurements, a ten-minute pause with the instrument left on its tile,
// and a second block without a new calibration, so that the second block
// shows how far the lamp drifted over the pause. Each block is judged as
// the reflectance test judges its measurements.
class TavioTestLamp : public UloTestReflectance
{
    Q_OBJECT

public:
    static constexpr int PauseSeconds = 600;

    explicit TavioTestLamp(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;
    // The wavelength renewal stays off after the procedure.
    void Cleanup() override {}

    // CIE 1976 colour difference between the means of two blocks.
    static double LongTermDeltaE(const std::vector<Lab>& first, const std::vector<Lab>& second);

private:
    bool Pause(int seconds);
    bool LongTermDriftTest();

    std::vector<Lab> firstBlock;
};
