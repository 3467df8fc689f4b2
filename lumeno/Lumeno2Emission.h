#pragma once

#include "DialogAnswer.h"
#include "EmissionDialogOwner.h"
#include "EmissionTest.h"
#include "Lumeno2SingleTest.h"

// The Lumeno's emission test: asks for the screen type, calibrates for it,
// shows the six colours under the instrument hanging on the screen,
// measures them and judges whether each was recognisably the colour shown.
class Lumeno2Emission : public Lumeno2SingleTest
{
    Q_OBJECT

public:
    // How long a new colour stands on the screen before it is measured.
    static constexpr int SettleMs = 100;

    explicit Lumeno2Emission(TestSuite* suite);
    ~Lumeno2Emission() override;

    bool CanRepeat() override;
    void BuildSteps() override;
    void Cleanup() override;

private:
    bool ScreenType();
    bool CalibrateOnPlanSurface();
    bool Prepare();
    bool CalibrateOnWhite();
    bool Measure(int index);
    // Shows a colour in the dialog; returns once it is on the screen.
    void ShowColour(const QColor& colour);

    EmissionTest emission;
    EmissionDialogOwner dialog;
    bool isLCD = true;
    DialogAnswer answer{waits};
};
