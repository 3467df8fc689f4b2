#pragma once

#include "DialtoDeviceDialog.h"
#include "DialtoSingleTest.h"

#include <QReadWriteLock>

// "Button and Sensor Position Test": the button must report press and
// release, and the dial each of its four positions when the person turns it
// there and confirms with the button, guided by the picture dialog. Every
// step waits at most StepMs for the instrument.
//
// The library's events and Stop wake the test through its wait point and
// are counted there, so one that comes while the step is reading the
// instrument between two waits is still seen by the next wait.
class DialtoButtonPosition : public DialtoSingleTest
{
    Q_OBJECT

public:
    static constexpr qint64 StepMs = 15000;

    explicit DialtoButtonPosition(TestSuite* suite);
    ~DialtoButtonPosition() override;

    bool CanRepeat() override;
    void BuildSteps() override;
    void Cleanup() override;

    int ExpectedPosition() const;
    int ActualPosition() const;

private:
    bool SetUpDialog();
    bool Button();
    bool Position(int position);

    // Waits for the next wake until the deadline; false when the wait timed
    // out. An abort is reported by aborted, never as a time-out.
    bool WaitUntil(qint64 deadline);
    void SetActual(int code);
    // A slot of the dialog's helper, blocking (Call) or queued (Post);
    // nothing without a dialog.
    template <class Slot, class... Args>
    void Call(Slot slot, const Args&... args)
    {
        if (dialog)
            dialog->Call(slot, args...);
    }
    template <class Slot, class... Args>
    void Post(Slot slot, const Args&... args)
    {
        if (dialog)
            dialog->Post(slot, args...);
    }
    // " (Button at 'not pressed': %1)" or " (%1 at 'not pressed')".
    void LogWrongState(int state, const char* phase);
    void LogTimeout(const QString& developerPattern, int code);

    DialtoDeviceDialogUIHelper* dialog = nullptr;
    mutable QReadWriteLock lock; //!< Guards expectedPosition and actualPosition.
    int expectedPosition = -1;
    int actualPosition = -1;
};
