#pragma once

#include <QDialog>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>

// The cross-thread front end of one dialog. A test on the worker thread
// creates the helper without a parent, moves it to the GUI thread and invokes
// its slots by name (blocking where it must see the change); the slots run on
// the GUI thread and create and change the dialog there. The helper owns its
// dialog: deleting the helper (from the worker) closes the dialog before it
// returns and leaves the dialog to be deleted later on the GUI thread.
class DialogUIHelper : public QObject
{
    Q_OBJECT

public:
    ~DialogUIHelper() override;

protected:
    DialogUIHelper() = default;

    // GUI thread. A dialog can only be built there: false, with a log line,
    // when a helper that was never moved is asked to build one on the worker.
    bool CanBuildDialog(const char* slot) const;
    // GUI thread: takes a freshly built dialog, closing a previous one.
    void Adopt(QDialog* dialog);
    QDialog* Dialog() const { return dialog; }
    // Called on the GUI thread once a new dialog has been adopted.
    virtual void DialogAdopted(QDialog* dialog);

    // Runs work on the helper's thread and returns when it is done: blocking
    // from the worker, directly when already there (a blocking call into
    // one's own thread would deadlock).
    void RunOnHelperThread(const std::function<void()>& work);
    // Calls a member of the dialog on the helper's thread and returns when it
    // is done; nothing happens without a dialog.
    template <class Result, class Dlg, class... Params, class... Args>
    void Forward(Result (Dlg::*member)(Params...), const Args&... args)
    {
        RunOnHelperThread([&] {
            if (auto* target = qobject_cast<Dlg*>(Dialog()))
                (target->*member)(args...);
        });
    }
    // Reads a value from the dialog of type Dlg the same way; fallback
    // without a dialog.
    template <class Dlg, class Member, class Result>
    Result Read(Member member, Result fallback)
    {
        Result value = fallback;
        RunOnHelperThread([&] {
            if (auto* target = qobject_cast<Dlg*>(Dialog()))
                value = std::invoke(member, target);
        });
        return value;
    }

    // Accepts the dialog and leaves it to be deleted on the GUI thread; the
    // dialog is closed when this returns. Does nothing without a dialog.
    void ReleaseDialog();

private:
    void CloseAndHandBack();

    QPointer<QDialog> dialog;
};

// A helper whose dialog reports the person's actions with its signal
// Event(int): 0 aborted, 1 Continue. The worker learns of them through a
// callback, called on the GUI thread.
class EventDialogUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    using EventCallback = void (*)(int xEventType, void* xUserData);

    // Worker side. Replaces the callback and its user data (a null callback
    // clears it). Every registration adds one more connection to the dialog,
    // so the callback then runs once per registration for each event; a
    // callback that wakes a wait condition does not mind.
    void SetEventCallback(EventCallback callback, void* userData);

protected:
    ~EventDialogUIHelper() override;
    void DialogAdopted(QDialog* dialog) override;

private slots:
    void Event(int xEventType);

private:
    void ConnectEvent(QDialog* dialog);
    void CallBack(int xEventType);

    QMutex mutex; //!< Guards callback, userData and registrations: set on the worker, read on the GUI thread.
    EventCallback callback = nullptr;
    void* userData = nullptr;
    int registrations = 0;
};
