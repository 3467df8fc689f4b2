/*
 * Runs a test step that waits for the instrument's button. A dialog helper is moved to the dialog
 * thread and driven through blocking queued calls. The library's event callback stores the last
 * event through the waits object, whose WaitUntil predicate WaitForButton reads. WaitForButton
 * ends on a press, an abort, a lost connection or a timeout. Cleanup stops event delivery before
 * it deletes the dialog.
 */
#include "UloButtonWaitTest.h"

#include "Clock.h"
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
    // Any earlier dialog is deleted first, so each test holds at most one.
    delete stepDialog;
    stepDialog = new UloDialogUIHelper;
    MoveToDialogThread(stepDialog);
    // BlockingQueuedConnection makes the caller wait until the dialog is built on its own thread;
    // in Qt such a call made from that same thread would deadlock.
    QMetaObject::invokeMethod(stepDialog, "CreateDlg", Qt::BlockingQueuedConnection,
                              Q_ARG(QWidget*, DialogParent()), Q_ARG(QString, Name()), Q_ARG(QString, picture),
                              Q_ARG(int, seconds));
    return true;
}

void UloButtonWaitTest::SetHelpText(const QString& text)
{
    // Calls before ShowStepDialog or after Cleanup do nothing.
    if (stepDialog)
        QMetaObject::invokeMethod(stepDialog, "SetHelpText", Qt::BlockingQueuedConnection, Q_ARG(QString, text));
}

void UloButtonWaitTest::StartProgressTimer()
{
    if (stepDialog)
        QMetaObject::invokeMethod(stepDialog, "StartProgressTimer", Qt::BlockingQueuedConnection);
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
    // A library need not report every lost connection with an event: the
    // connection is asked again at least this often (never under the wait's
    // lock, since the library may be delivering an event meanwhile).
    const qint64 connectionCheckMs = Kalvex::Clock::AtLeastReal(1000, 500);
    const qint64 start = Kalvex::Clock::Milliseconds();
    for (;;) {
        if (!IsConnected())
            return aborted ? WaitEnd::Aborted : WaitEnd::Disconnected;
        // Each slice lasts at most connectionCheckMs, and a timeout shrinks it to the time left: a
        // timeout of 1200 with 900 gone gives 300. A negative remainder is clamped to 0.
        qint64 slice = connectionCheckMs;
        if (timeoutMs >= 0)
            slice = qMin(slice, timeoutMs - (Kalvex::Clock::Milliseconds() - start));
        const bool ended = waits.WaitUntil(
            [this] { return lastEvent == ULO_EVENT_BUTTON_PRESSED || aborted || HasLeft(); }, qMax<qint64>(slice, 0));
        if (ended) {
            // The press is checked before the abort, so a press that arrives together with an
            // abort still counts as Pressed.
            if (LastEvent() == ULO_EVENT_BUTTON_PRESSED)
                return WaitEnd::Pressed;
            return aborted ? WaitEnd::Aborted : WaitEnd::Disconnected;
        }
        // A negative timeoutMs never times out; only a press, an abort or a lost connection ends
        // the wait.
        if (timeoutMs >= 0 && Kalvex::Clock::Milliseconds() - start >= timeoutMs)
            return WaitEnd::TimedOut;
    }
}
