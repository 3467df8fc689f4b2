#pragma once

// One run of a family's suite through RunController, as the main window
// starts it: everything the run logs, every message box it shows (and,
// where the test wants, the answer to it), hooks on the dialogs it opens,
// and bounded waits for the run to close. Shared by the families' run tests.

#include "RunController.h"
#include "TestExitStatus.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace Kalvex::Testing {

// Real milliseconds a whole run may take before the test fails.
constexpr int RunTimeoutMs = 60000;

class WholeRun : public QObject
{
public:
    // Chooses the answer to a message box; NoButton leaves it to the operator.
    using Answer = std::function<QMessageBox::StandardButton(const QString& title, const QString& text)>;
    using DialogShown = std::function<void(QDialog* dialog)>;

    WholeRun()
    {
        mainWindow.show();
        connect(&controller, &RunController::log, &mainWindow, [this](const QString& u, const QString& d) {
            user += u;
            developer += d;
        });
        connect(&controller, &RunController::finished, &mainWindow, [this](Kalvex::TestExitStatus s, const QString&) {
            status = s;
            finishedAfterAbortMs = abortClock.isValid() ? abortClock.elapsed() : -1;
            done = true;
        });
        qApp->installEventFilter(this);
    }

    ~WholeRun() override
    {
        qApp->removeEventFilter(this);
        // A case that failed half-way leaves its run waiting: end it before
        // its dialogs go, so no worker waits on a dialog being destroyed.
        if (!done) {
            controller.RequestAbort();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<QDialog*>(widget); shown && shown->isVisible())
                    shown->reject();
            }
            WaitFinished(10000);
        }
    }

    void Start(Kalvex::RunStart start, const QString& path)
    {
        controller.SetupTestThread(std::move(start), path);
    }

    // Runs the event loop until the run closes or timeoutMs real ms pass.
    bool WaitFinished(int timeoutMs = RunTimeoutMs) { return WaitFor([this] { return done; }, timeoutMs); }

    // Runs the event loop until condition holds, at most timeoutMs real ms.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    // The Stop command; the time until the run closes is measured from here.
    void Stop()
    {
        abortClock.start();
        controller.RequestAbort();
    }

    // A visible dialog of the run with a label containing text; null if none.
    static QDialog* DialogShowing(const QString& text)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text().contains(text))
                    return dialog;
            }
        }
        return nullptr;
    }

    // The developer text of one test: from its heading to the next blank line.
    QString Section(const QString& developerName) const
    {
        const int start = developer.indexOf("\n" + developerName + "\n");
        if (start < 0)
            return QString();
        const int end = developer.indexOf("\n\n", start + developerName.size() + 2);
        return developer.mid(start, end < 0 ? -1 : end - start);
    }

    QWidget mainWindow;
    RunController controller{&mainWindow};
    QString user;
    QString developer;
    Kalvex::TestExitStatus status = Kalvex::Failed;
    bool done = false;
    qint64 finishedAfterAbortMs = -1;
    QStringList boxes; // "title|text" of every message box shown
    Answer answer;
    DialogShown dialogShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            // The box's title is its main text, the message its informative text.
            boxes << box->text() + "|" + box->informativeText();
            const QMessageBox::StandardButton choice =
                answer ? answer(box->text(), box->informativeText()) : QMessageBox::NoButton;
            if (choice != QMessageBox::NoButton) {
                QPointer<QMessageBox> target(box);
                QTimer::singleShot(0, this, [target, choice] {
                    if (target && target->button(choice))
                        target->button(choice)->click();
                });
            }
        }
        if (dialogShown)
            dialogShown(dialog);
        return false;
    }

private:
    QElapsedTimer abortClock;
};

} // namespace Kalvex::Testing
