#pragma once

#include "UloButtonWaitTest.h"

#include <vector>

// Checks the ruler positioning sensor: the person slides the instrument
// along the aluminium ruler with the button held, and the travelled range
// must be plausible. Does nothing on instruments without the sensor.
class UloTestZebra : public UloButtonWaitTest
{
    Q_OBJECT

public:
    explicit UloTestZebra(TestSuite* suite);

    void BuildSteps() override;

    struct Travel
    {
        float min = 0;
        float max = 0;
        float distance = 0;
    };
    // Range of all positions but the last one (the instrument is being lifted).
    static Travel TravelOf(const std::vector<float>& positions);

private:
    bool ScanWithPositioningSensors();
};
