/*
 * Shows step dialogs on the dialog thread and records the last device event so that tests can wait
 * for a button press. stepDialog is owned here: showing a new one deletes the old, and Cleanup and
 * the destructor delete it. DeviceEvent writes lastEvent through waits, and the other accessors
 * read or clear it under the same lock.
 */
#include "UloButtonWaitTest.h"

#include "UloDialogUIHelper.h"

#include <QWidget>

UloButtonWaitTest::UloButtonWaitTest(const QString& name, const QString& developerName, TestSuite* suite)
    : UloSingleTest(name, developerName, suite)
{
}

UloButtonWaitTest::~UloButtonWaitTest()
{
    delete stepDialog;
}

void UloButtonWaitTest::Cleanup()
{
    StopListeningToDeviceEvents();
    delete stepDialog;
    stepDialog = nullptr;
}

bool UloButtonWaitTest::ShowStepDialog(const QString& picture, int seconds)
{
    // At most one step dialog exists, and showing a new one closes the old.
    delete stepDialog;
    stepDialog = new UloDialogUIHelper;
    MoveToDialogThread(stepDialog);
    stepDialog->Call(&UloDialogUIHelper::CreateDlg, DialogParent(), Name(), picture, seconds);
    return true;
}

void UloButtonWaitTest::SetHelpText(const QString& text)
{
    if (stepDialog)
        stepDialog->Call(&UloDialogUIHelper::SetHelpText, text);
}

void UloButtonWaitTest::StartProgressTimer()
{
    if (stepDialog)
        stepDialog->Call(&UloDialogUIHelper::StartProgressTimer);
}

int UloButtonWaitTest::LastEvent()
{
    return waits.Locked([this] { return lastEvent; });
}

void UloButtonWaitTest::ResetLastEvent()
{
    waits.Locked([this] { lastEvent = 0; });
}

void UloButtonWaitTest::DeviceEvent(uint32_t event)
{
    waits.Notify([this, event] { lastEvent = int(event); });
}

UloButtonWaitTest::WaitEnd UloButtonWaitTest::WaitForButton(qint64 timeoutMs)
{
    // A press stored before the call also satisfies the predicate unless ResetLastEvent has
    // cleared it.
    return WaitFor([this] { return lastEvent == ULO_EVENT_BUTTON_PRESSED; }, timeoutMs);
}
