#pragma once

#include "UloSingleTest.h"

#include <memory>

class UloDialogUIHelper;

// What the button and positioning-sensor tests share: a step dialog with a
// picture, and a wait for the instrument's button that the library's event
// thread, an abort or the instrument leaving the bus ends.
class UloButtonWaitTest : public UloSingleTest
{
    Q_OBJECT

public:
    UloButtonWaitTest(const QString& name, const QString& developerName, TestSuite* suite);
    ~UloButtonWaitTest() override;

    bool CanRepeat() override { return IsConnected(); }
    void Cleanup() override;

protected:
    // The silent step that shows the dialog for `seconds`.
    bool ShowStepDialog(const QString& picture, int seconds);
    void SetHelpText(const QString& text);
    void StartProgressTimer();

    // Waits for a press (event 1); timeoutMs < 0 waits without time-out.
    WaitEnd WaitForButton(qint64 timeoutMs);
    int LastEvent();
    void ResetLastEvent();

    void DeviceEvent(uint32_t event) override;

private:
    UloDialogUIHelper* stepDialog = nullptr;
    int lastEvent = 0; //!< Guarded by the test's wait point.
};
