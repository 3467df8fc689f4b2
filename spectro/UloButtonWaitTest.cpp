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

void UloButtonWaitTest::Abort()
{
    UloSingleTest::Abort();
    QMutexLocker lock(&eventMutex);
    eventSignal.wakeAll();
}

void UloButtonWaitTest::Cleanup()
{
    StopListeningToDeviceEvents();
    delete stepDialog;
    stepDialog = nullptr;
}

bool UloButtonWaitTest::ShowStepDialog(const QString& picture, int seconds)
{
    delete stepDialog;
    stepDialog = new UloDialogUIHelper;
    MoveToDialogThread(stepDialog);
    QMetaObject::invokeMethod(stepDialog, "CreateDlg", Qt::BlockingQueuedConnection,
                              Q_ARG(QWidget*, DialogParent()), Q_ARG(QString, Name()), Q_ARG(QString, picture),
                              Q_ARG(int, seconds));
    return true;
}

void UloButtonWaitTest::SetHelpText(const QString& text)
{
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
    QMutexLocker lock(&eventMutex);
    return lastEvent;
}

void UloButtonWaitTest::ResetLastEvent()
{
    QMutexLocker lock(&eventMutex);
    lastEvent = 0;
}

void UloButtonWaitTest::DeviceEvent(uint32_t event)
{
    QMutexLocker lock(&eventMutex);
    lastEvent = int(event);
    eventSignal.wakeAll();
}

UloButtonWaitTest::WaitEnd UloButtonWaitTest::WaitForButton(qint64 timeoutMs)
{
    const qint64 start = Kalvex::Clock::Milliseconds();
    for (;;) {
        // Asked outside the lock: the library may deliver events meanwhile.
        const bool connected = IsConnected();
        QMutexLocker lock(&eventMutex);
        // The state is checked before every wait, so an event that came
        // before the wait began is never missed.
        if (lastEvent == ULO_EVENT_BUTTON_PRESSED)
            return WaitEnd::Pressed;
        if (aborted)
            return WaitEnd::Aborted;
        if (!connected || lastEvent == ULO_EVENT_DISCONNECTED)
            return WaitEnd::Disconnected;
        qint64 remaining = -1;
        if (timeoutMs >= 0) {
            remaining = timeoutMs - (Kalvex::Clock::Milliseconds() - start);
            if (remaining < 1)
                return WaitEnd::TimedOut;
        }
        if (!Kalvex::Clock::Wait(eventSignal, eventMutex, remaining))
            return lastEvent == ULO_EVENT_BUTTON_PRESSED ? WaitEnd::Pressed : WaitEnd::TimedOut;
    }
}
