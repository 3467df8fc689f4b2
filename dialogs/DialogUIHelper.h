#pragma once

#include <QDialog>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>

// The cross-thread front end of one dialog. A test on the worker thread
// creates the helper without a parent, moves it to the GUI thread and calls
// its slots through Call (blocking: it must see the change) or Post; the
// slots run on the GUI thread and create and change the dialog there. The
// helper owns its dialog: deleting the helper (from the worker) closes the
// dialog before it returns and leaves the dialog to be deleted later on the
// GUI thread.
class DialogUIHelper : public QObject
{
    Q_OBJECT

public:
    ~DialogUIHelper() override;

    // Worker side: runs one of the helper's slots on the helper's thread and
    // returns once it has run, so the worker goes on only after the GUI shows
    // the change. Typed, so a misspelt slot fails to compile.
    template <class Helper, class... Params, class... Args>
    void Call(void (Helper::*slot)(Params...), const Args&... args)
    {
        static_assert(std::is_base_of_v<DialogUIHelper, Helper>, "a slot of a dialog helper");
        auto* self = static_cast<Helper*>(this);
        RunOnHelperThread([&] { (self->*slot)(args...); });
    }
    // The same, queued: returns at once, the slot runs later on the
    // helper's thread.
    template <class Helper, class... Params, class... Args>
    void Post(void (Helper::*slot)(Params...), const Args&... args)
    {
        static_assert(std::is_base_of_v<DialogUIHelper, Helper>, "a slot of a dialog helper");
        auto* self = static_cast<Helper*>(this);
        QMetaObject::invokeMethod(this, [self, slot, args...] { (self->*slot)(args...); }, Qt::QueuedConnection);
    }

protected:
    DialogUIHelper() = default;

    // GUI thread (CreateDlg): builds the dialog with make(), titles it,
    // takes it over (closing a previous one) and shows it. A helper that was
    // never moved and is asked on the worker builds nothing and says why.
    template <class Make>
    void BuildAndShow(const QString& title, Make make)
    {
        if (!CanBuildDialog())
            return;
        QDialog* built = make();
        built->setWindowTitle(title);
        Adopt(built);
        built->show();
    }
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
    bool CanBuildDialog() const;
    void Adopt(QDialog* dialog);
    void CloseAndHandBack();

    QPointer<QDialog> dialog;
};

// The helper of a timed dialog (step dialog, progress dialog). A dialog
// that reports the person's actions does so with its signal Event(int):
// 0 aborted, 1 Continue; the worker learns of them through a callback,
// called on the GUI thread.
class TimedDialogUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    using EventCallback = void (*)(int xEventType, void* xUserData);

    // Worker side. Replaces the callback and its user data (a null callback
    // clears it). Every registration adds one more connection to the dialog,
    // so the callback then runs once per registration for each event; a
    // callback that wakes a wait condition does not mind.
    void SetEventCallback(EventCallback callback, void* userData);

public slots:
    void Show();
    // Also callable as a plain member function on the worker; returns once
    // the bar runs.
    void StartProgressTimer();

protected:
    ~TimedDialogUIHelper() override;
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
