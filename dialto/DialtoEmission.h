#pragma once

#include "DialogAnswer.h"
#include "DialtoSingleTest.h"
#include "EmissionDialogOwner.h"
#include "EmissionTest.h"

// "Emission": six colours shown by the emission dialog under the Dialto
// hanging on the screen (dial down), measured as XYZ and judged by the
// shared emission judgement.
class DialtoEmission : public DialtoSingleTest
{
    Q_OBJECT

public:
    // How long a new colour stands on the screen before it is measured.
    static constexpr int SettleMs = 100;

    explicit DialtoEmission(TestSuite* suite);
    ~DialtoEmission() override;

    bool CanRepeat() override;
    void BuildSteps() override;
    void Cleanup() override;

private:
    bool PrepareDialto();
    bool PrepareMeasurement();
    bool MeasureColour(int index);

    EmissionTest emission;
    EmissionDialogOwner dialog;
    DialogAnswer answer{waits};
};
