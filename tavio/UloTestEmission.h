#pragma once

#include "DialogAnswer.h"
#include "EmissionDialogOwner.h"
#include "EmissionTest.h"
#include "UloSingleTest.h"

// Checks the emission (screen) measurement: calibrates on the white tile,
// then measures six colour patches shown under the instrument hanging on
// the screen, and judges whether each was recognisably the colour shown.
class UloTestEmission : public UloSingleTest
{
    Q_OBJECT

public:
    // How long a new colour stands on the screen before it is measured.
    static constexpr int SettleMs = 100;

    explicit UloTestEmission(TestSuite* suite);
    ~UloTestEmission() override;

    bool CanRepeat() override;
    void BuildSteps() override;
    void Cleanup() override;

private:
    bool EmissionCalibration();
    bool PrepareInstrument();
    bool Measure(int index);

    void DeviceEvent(uint32_t event) override;

    EmissionTest emission;
    EmissionDialogOwner dialog;
    DialogAnswer answer{waits};
    bool buttonPressed = false; //!< Guarded by the wait point; a press before the wait began still counts.
};
