#pragma once

#include "Lumeno2SingleTest.h"

// Opens the Lumeno and reports who it is: its device path, serial number,
// firmware, edition and version, and the measurement modes it offers.
class Lumeno2DeviceInfo : public Lumeno2SingleTest
{
    Q_OBJECT

public:
    explicit Lumeno2DeviceInfo(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

private:
    bool Connection();
    bool Serial();
    bool Firmware();
    bool DeviceType();
    bool MeasurementModes();
};
