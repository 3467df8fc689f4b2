#include "DialogUIHelper.h"

#include "DialogsLog.h"
#include "TimedDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMetaMethod>
#include <QThread>

DialogUIHelper::~DialogUIHelper()
{
    ReleaseDialog();
}

bool DialogUIHelper::CanBuildDialog() const
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return true;
    qCCritical(lcDialogs) << metaObject()->className()
                          << "CreateDlg called off the GUI thread; the helper must be moved there first. No dialog shown.";
    return false;
}

void DialogUIHelper::Adopt(QDialog* newDialog)
{
    CloseAndHandBack();
    dialog = newDialog;
    DialogAdopted(newDialog);
}

void DialogUIHelper::DialogAdopted(QDialog*) {}

void DialogUIHelper::RunOnHelperThread(const std::function<void()>& work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

void DialogUIHelper::ReleaseDialog()
{
    if (!dialog.isNull())
        RunOnHelperThread([this] { CloseAndHandBack(); });
}

void DialogUIHelper::CloseAndHandBack()
{
    if (dialog.isNull())
        return;
    QDialog* closing = dialog;
    dialog = nullptr;
    // Nothing the dialog still emits may reach a helper that is going away.
    closing->disconnect(this);
    closing->accept();
    closing->deleteLater();
}

TimedDialogUIHelper::~TimedDialogUIHelper()
{
    // Before the callback's members go: the dialog must not call in any more.
    ReleaseDialog();
}

void TimedDialogUIHelper::Show()
{
    Forward(&QWidget::show);
}

void TimedDialogUIHelper::StartProgressTimer()
{
    Forward(&TimedDialog::StartProgressTimer);
}

void TimedDialogUIHelper::SetEventCallback(EventCallback newCallback, void* newUserData)
{
    QMutexLocker lock(&mutex);
    callback = newCallback;
    userData = newUserData;
    ++registrations;
    if (QDialog* current = Dialog())
        ConnectEvent(current);
}

void TimedDialogUIHelper::DialogAdopted(QDialog* dialog)
{
    // Registrations made before the dialog existed take effect now.
    QMutexLocker lock(&mutex);
    for (int i = 0; i < registrations; ++i)
        ConnectEvent(dialog);
}

void TimedDialogUIHelper::ConnectEvent(QDialog* dialog)
{
    // Information-only dialogs have no Event signal and report nothing.
    const int signal = dialog->metaObject()->indexOfSignal("Event(int)");
    if (signal < 0)
        return;
    const int slot = metaObject()->indexOfSlot("Event(int)");
    connect(dialog, dialog->metaObject()->method(signal), this, metaObject()->method(slot));
}

void TimedDialogUIHelper::Event(int xEventType)
{
    if (xEventType == 0) {
        // The dialog has just posted its stop request to the main window,
        // which sets the test's abort flag when it handles it. The worker
        // tells an abort from Continue by that flag, so it is woken only
        // after the request has been handled.
        QMetaObject::invokeMethod(this, [this, xEventType] { CallBack(xEventType); }, Qt::QueuedConnection);
        return;
    }
    CallBack(xEventType);
}

void TimedDialogUIHelper::CallBack(int xEventType)
{
    EventCallback current;
    void* data;
    {
        QMutexLocker lock(&mutex);
        current = callback;
        data = userData;
    }
    if (current)
        current(xEventType, data);
}
