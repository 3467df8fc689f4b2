#pragma once

#include "EmissionTest.h"
#include "UloSingleTest.h"

#include <QMutex>

class EmissionDialogUIHelper;
class QWaitCondition;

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

    void Abort() override;
    bool CanRepeat() override;
    void BuildSteps() override;
    void Cleanup() override;

private:
    bool EmissionCalibration();
    bool PrepareInstrument();
    bool Measure(int index);

    void DeviceEvent(uint32_t event) override;
    void WakeContinueWait();

    EmissionTest emission;
    EmissionDialogUIHelper* dialog = nullptr;
    // Held while the worker checks for an abort and waits; the library's
    // thread and Abort() take it to wake the wait, so no wake is lost.
    QMutex continueMutex; //!< Also guards continueCondition.
    QWaitCondition* continueCondition = nullptr;
    bool buttonPressed = false; // a press before the wait began still counts
};
