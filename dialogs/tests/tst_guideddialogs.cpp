// The step, progress and emission dialogs and their cross-thread helpers.

#include "DialogAnswer.h"
#include "EmissionDialog.h"
#include "EmissionDialogUIHelper.h"
#include "GuiThreadGuard.h"
#include "GuidedDialog.h"
#include "OmBitmapButton.h"
#include "ProgressDialog.h"
#include "ProgressDialogUIHelper.h"
#include "UloDialog.h"
#include "UloDialogUIHelper.h"
#include "WorkerThread.h"

#include "Clock.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Stands in for the main window: records the events the dialogs post to it.
class EventRecorder : public QWidget
{
public:
    QList<int> events;

protected:
    bool event(QEvent* e) override
    {
        // Only events in the user range are recorded, so paint, show and other events Qt sends on
        // its own never enter the lists the tests compare; every event still goes on to QWidget so
        // the widget behaves normally.
        if (e->type() >= QEvent::User)
            events << int(e->type());
        return QWidget::event(e);
    }
};

// Looks up a descendant by object name at any depth; when none matches it warns with the name and
// returns null, so a later failure can be traced to the name that was missing.
template <class Widget>
Widget* Child(QWidget* dialog, const char* name)
{
    auto* child = dialog->findChild<Widget*>(name);
    if (!child)
        qWarning("no child %s", name);
    return child;
}

// "step" gives the step dialog and any other string a progress dialog; callers hold it only as a
// QDialog and reach its progress methods by name.
std::unique_ptr<QDialog> MakeTimedDialog(const QString& kind)
{
    if (kind == "step")
        return std::make_unique<UloDialog>();
    return std::make_unique<ProgressDialog>();
}

// Runs the named method on the calling thread before returning; if the meta-object has no such
// invocable method, QVERIFY2 records a failure carrying the name.
void CallSlot(QObject* target, const char* slot)
{
    QVERIFY2(QMetaObject::invokeMethod(target, slot, Qt::DirectConnection), slot);
}

// Counts the calls of the event callback.
struct Callbacks
{
    // Starts at zero so a row that expects no call can compare against it directly.
    std::atomic<int> calls{0};
    // Starts at -1, a value no event argument in these tests takes, so "never called" stays
    // distinguishable from any real event.
    std::atomic<int> lastEvent{-1};

    // Has the plain function shape SetEventCallback takes; data is the pointer registered next to
    // it and must point to a live Callbacks.
    static void Count(int eventType, void* data)
    {
        auto* self = static_cast<Callbacks*>(data);
        self->lastEvent = eventType;
        ++self->calls;
    }
};

// On the worker, as a test does it: a helper of the given kind ("step",
// "progress", "emission"), moved to the GUI thread, and unless told not to,
// its dialog created by name.
DialogUIHelper* NewHelper(const QString& kind, QWidget* parent, bool create = true)
{
    // Any kind other than "emission" or "progress" falls back to the step helper.
    DialogUIHelper* helper = nullptr;
    if (kind == "emission")
        helper = new EmissionDialogUIHelper;
    else if (kind == "progress")
        helper = new ProgressDialogUIHelper;
    else
        helper = new UloDialogUIHelper;
    // The helper is created on the worker and so belongs to it; moveToThread has to be called
    // here, on its owning thread, to give it to the GUI thread, where the queued calls below then
    // run.
    helper->moveToThread(parent->thread());
    // Used by the row that deletes a helper which never had a dialog.
    if (!create)
        return helper;
    // BlockingQueuedConnection makes the worker wait until CreateDlg has finished on the GUI
    // thread; called from the GUI thread itself this would deadlock. The step and progress dialogs
    // get 30 seconds, which is why a later check expects a bar maximum of 300.
    if (kind == "emission")
        QMetaObject::invokeMethod(helper, "CreateDlg", Qt::BlockingQueuedConnection, Q_ARG(QWidget*, parent),
                                  Q_ARG(EmissionDialog::DeviceType, EmissionDialog::TavioE),
                                  Q_ARG(QString, "Emission"));
    else if (kind == "progress")
        QMetaObject::invokeMethod(helper, "CreateDlg", Qt::BlockingQueuedConnection, Q_ARG(QWidget*, parent),
                                  Q_ARG(QString, "Lamp"), Q_ARG(QString, "Restoring"), Q_ARG(int, 30));
    else
        QMetaObject::invokeMethod(helper, "CreateDlg", Qt::BlockingQueuedConnection, Q_ARG(QWidget*, parent),
                                  Q_ARG(QString, "Step"), Q_ARG(QString, "None.png"), Q_ARG(int, 30));
    return helper;
}

// Maps the widget-local point into the top-level window and reads it from a grab of that window on
// the screen, so the result is what reached the screen, not a fresh rendering of the widget.
QColor ScreenPixel(QWidget* widget, const QPoint& at)
{
    const QPoint global = widget->mapTo(widget->window(), at);
    const QImage screen = widget->screen()->grabWindow(widget->window()->winId()).toImage();
    return screen.pixelColor(global);
}

} // namespace

class GuidedDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed once before the first test, so each cleanup can collect what the guard saw
        // during that test.
        GuiThreadGuard::Install();
    }

    void cleanupTestCase() { GuiThreadGuard::Uninstall(); }

    void cleanup()
    {
        // Any misuse the guard reported during the test fails it, with all messages joined one per
        // line.
        const QStringList misuse = GuiThreadGuard::Take();
        QVERIFY2(misuse.isEmpty(), qPrintable(misuse.join('\n')));
        // No dialog may outlive its test; leftovers of a failed one must not
        // spoil the next.
        const bool allGone = QTest::qWaitFor([&] { return parent.findChildren<QDialog*>().isEmpty(); }, 5000);
        // Leftovers are deleted and the events cleared before the verdict, because QVERIFY2
        // returns on failure and would otherwise leave them behind.
        qDeleteAll(parent.findChildren<QDialog*>());
        parent.events.clear();
        QVERIFY2(allGone, "a dialog outlived its test");
    }

    // --- step dialog ---------------------------------------------------

    void continueButtonStates_data()
    {
        // Each row names calls applied in order, then the button's expected visibility and enabled
        // state.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        // Disabling alone must also make the button visible.
        QTest::newRow("disabling a hidden button shows it greyed") << QStringList{"disable"} << true << false;
        QTest::newRow("enabling shows it") << QStringList{"enable"} << true << true;
        QTest::newRow("hiding and showing keeps it greyed")
            << QStringList{"disable", "hide", "show"} << true << false;
        // Hiding does not touch the enabled state.
        QTest::newRow("hidden after enabling") << QStringList{"enable", "hide"} << false << true;
    }

    void continueButtonStates()
    {
        QFETCH(QStringList, calls);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        UloDialog dialog;
        // Shown first, because a child of a hidden window never reports isVisible as true.
        dialog.show();
        for (const QString& call : calls) {
            // "enable" and "disable" map to true and false; every other word goes to
            // SetVisibleContinueButton, with true only for "show", so "hide" means false.
            if (call == "disable" || call == "enable")
                dialog.SetEnableContinueButton(call == "enable");
            else
                dialog.SetVisibleContinueButton(call == "show");
        }
        auto* button = Child<QPushButton>(&dialog, "continueButton");
        QCOMPARE(button->isVisible(), visible);
        QCOMPARE(button->isEnabled(), enabled);
    }

    void stepDialogAnswers_data()
    {
        QTest::addColumn<QString>("action");
        // event is the argument of the Event signal, 1 for Continue and 0 for every way of
        // leaving; posted is the one user event the parent must receive.
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("posted");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("Continue") << "continue" << 1 << 1006 << true;
        QTest::newRow("Abort") << "abort" << 0 << 1005 << false;
        QTest::newRow("Escape") << "escape" << 0 << 1005 << false;
        QTest::newRow("window closed") << "close" << 0 << 1005 << false;
    }

    void stepDialogAnswers()
    {
        QFETCH(QString, action);
        QFETCH(int, event);
        QFETCH(int, posted);
        QFETCH(bool, staysOpen);
        // Owned here so the dialog is deleted when the test returns, even on an early failure, and
        // cleanup finds no dialog under the parent.
        auto owned = std::make_unique<UloDialog>(&parent);
        UloDialog* dialog = owned.get();
        dialog->show();
        // Enabled first, since click() on a disabled QPushButton does nothing.
        dialog->SetEnableContinueButton(true);
        QSignalSpy events(dialog, &UloDialog::Event);
        if (action == "continue")
            Child<QPushButton>(dialog, "continueButton")->click();
        else if (action == "abort")
            Child<QPushButton>(dialog, "abortButton")->click();
        else if (action == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        // Checked without waiting: Event must already have been emitted inside the click, key
        // press or close.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().toInt(), event);
        // Posted events are delivered later, hence the wait; comparing whole lists also checks
        // that exactly one user event arrived.
        QTRY_COMPARE_WITH_TIMEOUT(parent.events, QList<int>{posted}, 5000);
        // Continue leaves the dialog open and not rejected; Abort, Escape and closing the window
        // all close it and mark it rejected.
        QCOMPARE(dialog->isVisible(), staysOpen);
        QCOMPARE(dialog->WasRejected(), !staysOpen);
    }

    void helpImageFillsItsAreaKeepingItsShape_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // The rows imply a 280 by 310 area: 560x310 halves to 280x155 to fit the width, 100x620
        // halves to 50x310 to fit the height, and 28x31 is enlarged ten times to 280x310; a
        // missing file gives a null pixmap.
        QTest::newRow("wide") << QSize(560, 310) << QSize(280, 155);
        QTest::newRow("tall") << QSize(100, 620) << QSize(50, 310);
        QTest::newRow("small, enlarged") << QSize(28, 31) << QSize(280, 310);
        QTest::newRow("missing") << QSize() << QSize();
    }

    void helpImageFillsItsAreaKeepingItsShape()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        // The folder exists in every row, so the missing row tests a missing file rather than a
        // missing folder.
        QVERIFY(QDir(dir.path()).mkdir("Images"));
        if (picture.isValid()) {
            QPixmap file(picture);
            file.fill(Qt::darkCyan);
            QVERIFY(file.save(dir.filePath("Images/Help.png")));
        }
        const QString previous = QDir::currentPath();
        // SetHelpImage finds the picture under Images in the current directory, so the directory
        // is switched just for that call and restored before any check can return early.
        QDir::setCurrent(dir.path());
        UloDialog dialog;
        dialog.SetHelpImage("Help.png");
        QDir::setCurrent(previous);
        const QPixmap image = Child<QLabel>(&dialog, "helpImage")->pixmap();
        QCOMPARE(image.isNull(), !shown.isValid());
        if (shown.isValid())
            QCOMPARE(image.size(), shown);
    }

    // --- progress on both timed dialogs ---------------------------------

    void progressRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("seconds");
        QTest::newRow("step dialog, 30 s") << "step" << 30;
        QTest::newRow("progress dialog, 30 s") << "progress" << 30;
        QTest::newRow("progress dialog, 120 s") << "progress" << 120;
        QTest::newRow("step dialog, 1 s") << "step" << 1;
    }

    void progressRuns()
    {
        QFETCH(QString, kind);
        QFETCH(int, seconds);
        std::unique_ptr<QDialog> dialog = MakeTimedDialog(kind);
        dialog->show();
        // Called by name because the pointer is only a QDialog; QVERIFY fails if the dialog has no
        // such method.
        QVERIFY(QMetaObject::invokeMethod(dialog.get(), "SetProgressMaxValue", Q_ARG(int, seconds)));
        auto* bar = Child<QProgressBar>(dialog.get(), "progressBar");
        auto* dispatcher = QAbstractEventDispatcher::instance();

        CallSlot(dialog.get(), "StartProgressTimer");
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->minimum(), 0);
        // One bar step per tick of 100 clock milliseconds, so the maximum is ten per second: 300
        // for 30 s, 10 for 1 s.
        QCOMPARE(bar->maximum(), seconds * 10);
        QCOMPARE(bar->value(), 0);
        const auto timers = dispatcher->registeredTimers(dialog.get());
        QCOMPARE(timers.size(), 1);
        // The interval is 100 clock milliseconds converted by Clock::ToRealMs, so the bar follows
        // the clock's speed.
        QCOMPARE(timers.first().interval, int(Kalvex::Clock::ToRealMs(100)));

        // Ticks of the progress timer fill the bar; other timers do not.
        const int timerId = timers.first().timerId;
        // An id 1000 above the progress timer's belongs to no timer this dialog registered, and
        // must leave the bar at 0.
        QTimerEvent foreign(timerId + 1000);
        QCoreApplication::sendEvent(dialog.get(), &foreign);
        QCOMPARE(bar->value(), 0);
        for (int i = 0; i < 5; ++i) {
            // Ticks are delivered synchronously with sendEvent, so progress is counted without
            // waiting any real time.
            QTimerEvent tick(timerId);
            QCoreApplication::sendEvent(dialog.get(), &tick);
        }
        QCOMPARE(bar->value(), 5);

        // A restart rewinds the bar and leaves one timer running.
        CallSlot(dialog.get(), "StartProgressTimer");
        QCOMPARE(bar->value(), 0);
        const auto restarted = dispatcher->registeredTimers(dialog.get());
        QCOMPARE(restarted.size(), 1);

        // Read again because a restart may register the timer under a new id.
        const int newId = restarted.first().timerId;
        // Exactly the maximum number of ticks, for example 10 in the 1 s row, must fill the bar
        // and stop its timer.
        for (int i = 0; i < seconds * 10; ++i) {
            QTimerEvent tick(newId);
            QCoreApplication::sendEvent(dialog.get(), &tick);
        }
        QCOMPARE(bar->value(), bar->maximum());
        // Full: the timer has stopped, nothing changes any more.
        QVERIFY(dispatcher->registeredTimers(dialog.get()).isEmpty());

        CallSlot(dialog.get(), "StopProgressTimer");
        QVERIFY(bar->isVisible());
        // Stopping sets the value to minimum minus one, -1 here, the value QProgressBar::reset
        // leaves; the bar stays visible.
        QCOMPARE(bar->value(), bar->minimum() - 1); // rewound
        CallSlot(dialog.get(), "StopProgressTimer"); // without a timer: only rewinds
        QVERIFY(dispatcher->registeredTimers(dialog.get()).isEmpty());
    }

    void progressFillsInClockTime()
    {
        // At ten times the speed a 1 s run is over in about 0.1 s of real time.
        const double speed = Kalvex::Clock::Speed();
        // The previous speed is saved first and restored at the end.
        Kalvex::Clock::SetSpeed(10);
        UloDialog dialog;
        dialog.show();
        // One second is 10 ticks; at speed 10 each tick is about 10 real milliseconds, so the bar
        // fills well inside the 5 s wait.
        dialog.SetProgressMaxValue(1);
        dialog.StartProgressTimer();
        auto* bar = Child<QProgressBar>(&dialog, "progressBar");
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 10, 5000);
        Kalvex::Clock::SetSpeed(speed);
    }

    // --- helpers driven from a worker -----------------------------------

    void blockingCallsWaitForTheGui_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("step text") << "SetHelpText";
        QTest::newRow("step Continue button") << "SetEnableContinueButton";
        QTest::newRow("progress timer, plain call") << "StartProgressTimer";
        QTest::newRow("progress close, plain call") << "Close";
        QTest::newRow("emission colour") << "AdjustColor";
    }

    void blockingCallsWaitForTheGui()
    {
        QFETCH(QString, call);
        const bool emission = call == "AdjustColor";
        const bool progress = call == "StartProgressTimer" || call == "Close";
        // created is released once by the worker; go is released twice by the test, first to allow
        // the call and then to allow deleting the helper.
        QSemaphore created;
        QSemaphore go;
        std::atomic<bool> returned{false};
        DialogUIHelper* helper = nullptr;
        WorkerThread worker([&] {
            // The helper's kind follows from the call: AdjustColor needs the emission helper,
            // StartProgressTimer and Close the progress helper, the rest the step helper.
            helper = NewHelper(emission ? "emission" : progress ? "progress" : "step", &parent);
            created.release();
            // The timeout lets the worker end instead of hanging for good if the test has already
            // stopped waiting for it.
            if (!go.tryAcquire(1, 10000))
                return;
            if (call == "SetHelpText")
                QMetaObject::invokeMethod(helper, "SetHelpText", Qt::BlockingQueuedConnection,
                                          Q_ARG(QString, "Press the button"));
            else if (call == "SetEnableContinueButton")
                QMetaObject::invokeMethod(helper, "SetEnableContinueButton", Qt::BlockingQueuedConnection,
                                          Q_ARG(bool, true));
            else if (call == "StartProgressTimer")
                static_cast<ProgressDialogUIHelper*>(helper)->StartProgressTimer();
            else if (call == "Close")
                static_cast<ProgressDialogUIHelper*>(helper)->Close();
            else
                QMetaObject::invokeMethod(helper, "AdjustColor", Qt::BlockingQueuedConnection,
                                          Q_ARG(QColor, QColor(Qt::red)));
            returned = true;
            if (!go.tryAcquire(1, 10000))
                return;
            // Deleted on the worker that made it, even though the helper now belongs to the GUI
            // thread.
            delete helper;
        });
        worker.start();
        // QTRY processes GUI events while it polls, which is what lets the worker's blocking
        // CreateDlg run; acquiring the semaphore directly here would deadlock.
        QTRY_COMPARE_WITH_TIMEOUT(created.available(), 1, 10000);
        QDialog* dialog = parent.findChild<QDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible()); // CreateDlg returns with the dialog shown

        go.release();
        // The GUI thread is busy: the worker must still be waiting for it.
        QTest::qSleep(200);
        QVERIFY(!returned);
        QTRY_VERIFY_WITH_TIMEOUT(returned, 10000);

        if (call == "SetHelpText")
            QCOMPARE(Child<QLabel>(dialog, "helpText")->text(), QString("Press the button"));
        else if (call == "SetEnableContinueButton")
            QVERIFY(Child<QPushButton>(dialog, "continueButton")->isEnabled()
                    && Child<QPushButton>(dialog, "continueButton")->isVisible());
        else if (call == "StartProgressTimer")
            QCOMPARE(Child<QProgressBar>(dialog, "progressBar")->maximum(), 300);
        else if (call == "Close")
            QVERIFY(!dialog->isVisible());
        else
            QCOMPARE(static_cast<EmissionDialog*>(dialog)->Color(), QColor(Qt::red));
        // The second release lets the worker delete the helper; Join returns false if the worker
        // has not ended within 10 s.
        go.release();
        QVERIFY(worker.Join(10000));
    }

    void deletingTheHelperClosesThenDeletesTheDialog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("create");
        QTest::newRow("step dialog") << "step" << true;
        QTest::newRow("progress dialog") << "progress" << true;
        QTest::newRow("progress dialog closed before its timer ran") << "closed progress" << true;
        QTest::newRow("emission dialog") << "emission" << true;
        QTest::newRow("helper without a dialog") << "step" << false;
    }

    void deletingTheHelperClosesThenDeletesTheDialog()
    {
        QFETCH(QString, kind);
        QFETCH(bool, create);
        QSemaphore created;
        QSemaphore go;
        // Records whether accepted had already fired when delete returned, so the dialog must be
        // closed by accepting it before the helper's destructor returns.
        std::atomic<bool> acceptedBeforeReturn{false};
        std::atomic<bool> accepted{false};
        WorkerThread worker([&] {
            // "closed progress" ends with "progress" and so gets the progress helper; that row
            // closes its dialog before handing it over, and deleting the helper must then still
            // behave as in the other rows.
            DialogUIHelper* helper = NewHelper(kind.endsWith("progress") ? "progress" : kind, &parent, create);
            if (kind.startsWith("closed"))
                static_cast<ProgressDialogUIHelper*>(helper)->Close();
            created.release();
            if (!go.tryAcquire(1, 10000))
                return;
            delete helper;
            acceptedBeforeReturn = accepted.load();
        });
        worker.start();
        QTRY_COMPARE_WITH_TIMEOUT(created.available(), 1, 10000);
        QPointer<QDialog> dialog = parent.findChild<QDialog*>();
        // Without a dialog created, none may exist under the parent.
        QCOMPARE(!dialog.isNull(), create);
        std::atomic<QThread*> deletedOn{nullptr};
        if (dialog) {
            // Both connections use the test object as context, so the lambdas run on the GUI
            // thread.
            connect(dialog, &QDialog::accepted, this, [&] { accepted = true; });
            connect(dialog, &QObject::destroyed, this, [&] { deletedOn = QThread::currentThread(); });
        }
        go.release();
        QVERIFY(worker.Join(10000));
        // Holds for the closed-progress row too: deleting the helper accepts the dialog even after
        // an earlier Close.
        QCOMPARE(acceptedBeforeReturn.load(), create);
        if (create) {
            // The dialog itself goes away later, so this waits; it must be destroyed on the GUI
            // thread although the helper was deleted on the worker.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 5000);
            QCOMPARE(deletedOn.load(), QThread::currentThread());
        }
    }

    void eventCallbacks_data()
    {
        // Each entry is one SetEventCallback call, made in list order.
        QTest::addColumn<QList<bool>>("registrations"); // true: the counting callback, false: none
        QTest::addColumn<bool>("beforeTheDialog");
        QTest::addColumn<int>("calls");
        QTest::newRow("no callback: ignored") << QList<bool>{} << false << 0;
        QTest::newRow("one registration") << QList<bool>{true} << false << 1;
        QTest::newRow("registered before the dialog existed") << QList<bool>{true} << true << 1;
        QTest::newRow("registered twice: called twice") << QList<bool>{true, true} << false << 2;
        QTest::newRow("cleared again: ignored") << QList<bool>{true, false} << false << 0;
        QTest::newRow("cleared, then set: once per registration") << QList<bool>{true, false, true} << false << 3;
    }

    void eventCallbacks()
    {
        QFETCH(QList<bool>, registrations);
        QFETCH(bool, beforeTheDialog);
        QFETCH(int, calls);
        Callbacks callbacks;
        // Used directly on the GUI thread here, with no worker and no move between threads.
        UloDialogUIHelper helper;
        auto registerAll = [&] {
            for (bool wake : registrations)
                helper.SetEventCallback(wake ? &Callbacks::Count : nullptr, &callbacks);
        };
        if (beforeTheDialog)
            registerAll();
        // Rows that register first check that a registration made before CreateDlg still applies
        // to the dialog it creates.
        helper.CreateDlg(&parent, "Step", "None.png", 30);
        if (!beforeTheDialog)
            registerAll();
        helper.SetEnableContinueButton(true);
        Child<QPushButton>(helper.Dlg(), "continueButton")->click();
        // Read right after the click, so the callback must run inside it.
        QCOMPARE(callbacks.calls.load(), calls);
        if (calls)
            QCOMPARE(callbacks.lastEvent.load(), 1);
    }

    void abortReachesTheCallbackAfterTheStopRequest()
    {
        // The worker woken by Abort asks its abort flag, which the main
        // window sets when it handles the stop request: the stop request
        // must be handled first.
        struct Order
        {
            // Points at the parent's recorded events, so the callback can see what the parent had
            // handled at that moment.
            const QList<int>* handled;
            QList<int> handledAtCallback;
            static void Record(int, void* data)
            {
                auto* self = static_cast<Order*>(data);
                // A copy, taken at callback time, so events arriving afterwards do not change it.
                self->handledAtCallback = *self->handled;
            }
        } order{&parent.events, {}};
        UloDialogUIHelper helper;
        helper.CreateDlg(&parent, "Step", "None.png", 30);
        helper.SetEventCallback(&Order::Record, &order);
        Child<QPushButton>(helper.Dlg(), "abortButton")->click();
        // 1005 is the event the step dialog posts on Abort; it must already be in the copy, so the
        // parent handled it before the callback ran.
        QTRY_COMPARE_WITH_TIMEOUT(order.handledAtCallback, QList<int>{1005}, 5000);
    }

    // --- emission dialog --------------------------------------------------

    void emissionAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("wakes");
        // wakes means the worker's wait ends by Continue; stopRequested means the parent gets
        // exactly one user event and the dialog ends rejected.
        QTest::addColumn<bool>("stopRequested");
        QTest::newRow("Continue button") << "continue" << true << false;
        QTest::newRow("Return") << "return" << true << false;
        QTest::newRow("Enter") << "enter" << true << false;
        QTest::newRow("Escape") << "escape" << false << true;
        QTest::newRow("window closed") << "close" << false << true;
    }

    void emissionAnswers()
    {
        QFETCH(QString, action);
        QFETCH(bool, wakes);
        QFETCH(bool, stopRequested);
        // The worker waits the way an emission test does: on its wait point,
        // where the helper latches the dialog's Continue.
        Kalvex::WaitPoint waits;
        // The answer records Continue under the wait point's lock, so the worker's predicate can
        // read it there.
        DialogAnswer answer(waits);
        EmissionDialogUIHelper helper;
        // Set before CreateDlg, so the dialog is linked to the answer from its first moment.
        helper.SetContinueAnswer(&answer);
        helper.CreateDlg(&parent, EmissionDialog::TavioAD, "Emission");
        EmissionDialog* dialog = helper.Dlg();
        std::atomic<bool> waitingNow{false};
        // Starts at -1 so a worker that never stored a result differs from both 0 and 1.
        std::atomic<int> woken{-1};
        WorkerThread worker([&] {
            waitingNow = true;
            // Short when no wake is expected; an abort would release it.
            woken = waits.WaitUntil([&] { return answer.ContinueGiven(); },
                                    qint64((wakes ? 10000 : 300) * Kalvex::Clock::Speed()));
        });
        worker.start();
        // The flag is set just before WaitUntil, so the answer may come right before the wait
        // begins; the next test covers that case on purpose.
        QTRY_VERIFY_WITH_TIMEOUT(waitingNow, 5000);
        if (action == "continue")
            QTest::mouseClick(dialog->findChild<OmBitmapButton*>("buttonContinue"), Qt::LeftButton);
        else if (action == "return")
            QTest::keyClick(dialog, Qt::Key_Return);
        else if (action == "enter")
            QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
        else if (action == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(worker.Join(15000));
        // 1 when the dialog answered Continue, 0 when Escape or closing let the short wait run
        // out.
        QCOMPARE(woken.load(), int(wakes));
        // Sizes first: comparing two empty lists trips a sanitizer in Qt's own code.
        QTRY_COMPARE_WITH_TIMEOUT(parent.events.size(), stopRequested ? 1 : 0, 5000);
        if (stopRequested)
            QCOMPARE(parent.events.first(), 1005);
        QCOMPARE(dialog->WasRejected(), stopRequested);
    }

    void continueBeforeTheWorkerWaitsIsKept_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("step dialog Continue") << "step";
        QTest::newRow("emission Continue button") << "continue";
        QTest::newRow("emission Return") << "return";
        QTest::newRow("emission Enter") << "enter";
    }

    void continueBeforeTheWorkerWaitsIsKept()
    {
        // The person answers in the moment between the dialog appearing and
        // the worker starting to wait: the wait must still end at once.
        QFETCH(QString, action);
        Kalvex::WaitPoint waits;
        DialogAnswer answer(waits);
        // Both helpers are constructed in every row; only the one the row uses gets a dialog.
        UloDialogUIHelper step;
        EmissionDialogUIHelper emission;
        if (action == "step") {
            // The step dialog reaches the answer through its event callback, the emission dialog
            // through SetContinueAnswer.
            step.SetEventCallback(&DialogAnswer::Record, &answer);
            step.CreateDlg(&parent, "Step", "None.png", 30);
            step.SetEnableContinueButton(true);
            // Answered before the worker even exists, so only the answer's recorded state can end
            // the wait.
            Child<QPushButton>(step.Dlg(), "continueButton")->click();
        } else {
            emission.SetContinueAnswer(&answer);
            emission.CreateDlg(&parent, EmissionDialog::TavioE, "Emission");
            EmissionDialog* dialog = emission.Dlg();
            if (action == "continue")
                QTest::mouseClick(dialog->findChild<OmBitmapButton*>("buttonContinue"), Qt::LeftButton);
            else
                QTest::keyClick(dialog, action == "return" ? Qt::Key_Return : Qt::Key_Enter);
        }
        std::atomic<bool> continued{false};
        // With a timeout of 0 the wait can only succeed if the Continue recorded earlier already
        // makes the predicate true.
        WorkerThread worker([&] { continued = waits.WaitUntil([&] { return answer.ContinueGiven(); }, 0); });
        worker.start();
        QVERIFY(worker.Join(15000));
        QVERIFY(continued);
        // Clear must reset the answer; Locked evaluates the predicate under the wait point's lock.
        answer.Clear();
        QVERIFY(!waits.Locked([&] { return answer.ContinueGiven(); }));
    }

    void colourIsOnTheScreenWhenAdjustColorReturns_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::newRow("red") << QColor(Qt::red);
        QTest::newRow("gray") << QColor(Qt::gray);
        QTest::newRow("black") << QColor(Qt::black);
    }

    void colourIsOnTheScreenWhenAdjustColorReturns()
    {
        QFETCH(QColor, color);
        EmissionDialogUIHelper helper;
        helper.CreateDlg(&parent, EmissionDialog::TavioE, "Emission");
        EmissionDialog* dialog = helper.Dlg();
        // Waits until the window is really on screen, so the screen grab below sees it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* patch = Child<QLabel>(dialog, "patch");
        // In the patch's own coordinates; ScreenPixel maps it into the window.
        const QPoint centre = patch->rect().center();
        // Called directly on the GUI thread, with no events processed between it and the screen
        // grab.
        helper.AdjustColor(color);
        // No event processed since: the patch must already be painted.
        QCOMPARE(ScreenPixel(patch, centre), color);
        QCOMPARE(dialog->Color(), color);
        // An invalid QColor must stop the patch from filling its background.
        helper.AdjustColor(QColor());
        QVERIFY(!patch->autoFillBackground());
    }

    void renderEachDialog()
    {
        // Pictures are found when run from the application directory. Set
        // KALVEX_DIALOG_SHOTS to a folder to keep the renderings.
        const QString shots = qEnvironmentVariable("KALVEX_DIALOG_SHOTS");
        // grab renders the dialog itself; the file is written only when the environment variable
        // names a folder.
        auto keep = [&](QWidget* dialog, const QString& name) {
            const QPixmap shot = dialog->grab();
            QVERIFY(!shot.isNull());
            QCOMPARE(shot.size(), dialog->size());
            if (!shots.isEmpty())
                QVERIFY(shot.save(QDir(shots).filePath(name + ".png")));
        };

        UloDialogUIHelper step;
        step.CreateDlg(&parent, "Button test", "UloTimerE.png", 30);
        step.SetHelpText("Place the instrument on its white tile and press its measurement button.");
        step.SetEnableContinueButton(true);
        step.StartProgressTimer();
        keep(step.Dlg(), "UloDialog");

        ProgressDialogUIHelper progress;
        progress.CreateDlg(&parent, "Calibration", "Restoring the lamp conditions. Please wait...", 120);
        progress.StartProgressTimer();
        keep(progress.Dlg(), "ProgressDialog");

        // Each device type is shown once, some with an invalid QColor so no patch colour is set.
        const QList<QPair<EmissionDialog::DeviceType, QColor>> emissions = {
            {EmissionDialog::TavioAD, QColor()},
            {EmissionDialog::TavioE, QColor(Qt::red)},
            {EmissionDialog::DialtoWhite, QColor()},
            {EmissionDialog::DialtoBlack, QColor(Qt::gray)},
            {EmissionDialog::Lumeno2, QColor(Qt::blue)},
        };
        for (const auto& [type, color] : emissions) {
            // A new helper per pass; it is destroyed at the end of the pass, and cleanup waits for
            // its dialog to be gone.
            EmissionDialogUIHelper emission;
            emission.CreateDlg(&parent, type, "Emission test");
            emission.AdjustColor(color);
            // The file name carries the enum's integer value.
            keep(emission.Dlg(), QString("EmissionDialog_%1").arg(int(type)));
        }
    }

private:
    // The parent of every dialog the tests create and the receiver of the events they post; it
    // lives as long as the test object and is never shown.
    EventRecorder parent;
};

// The test class is declared in this .cpp, so its moc output is included at the end of the file.
GUARDED_TEST_MAIN(GuidedDialogsTest)
#include "tst_guideddialogs.moc"
