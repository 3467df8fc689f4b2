/*
 * Answers the Kalvex prompter calls with an OmMessageBoxSheet on the GUI thread. Each Show method
 * wraps one of the sheet's slots in a call that Ask invokes. Ask invokes it directly on the GUI
 * thread and queued from any other thread, then waits on a semaphore handed to the sheet and
 * returns the sheet's Result. A file-scope instance installs itself as the user prompter during
 * static initialisation.
 */
#include "SheetPrompter.h"

#include "OmMessageBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QWidget>

#include <functional>

namespace {

// Invokes one of the sheet's Show slots by name with the given connection.
using ShowCall = std::function<void(OmMessageBoxSheet*, QWidget*, Qt::ConnectionType)>;

// Without an application there is no GUI thread to show a box on, so the answer is NoAnswer. A
// fallbackParent that is not a widget gives a null parent.
int Ask(QObject* fallbackParent, const ShowCall& show)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return Kalvex::NoAnswer;
    QWidget* parent = qobject_cast<QWidget*>(fallbackParent);
    QSemaphore answered(0);
    auto* sheet = new OmMessageBoxSheet(&answered);

    if (QThread::currentThread() == app->thread()) {
        // Asked from the GUI thread itself: wait in a local loop instead of
        // blocking the thread that has to show the box.
        QEventLoop loop;
        // Quitting when the sheet or its box is destroyed ends the loop even if the box goes away
        // without an answer.
        QObject::connect(sheet, &QObject::destroyed, &loop, &QEventLoop::quit);
        show(sheet, parent, Qt::DirectConnection);
        if (sheet->Box())
            QObject::connect(sheet->Box(), &QObject::destroyed, &loop, &QEventLoop::quit);
        // An answer given while show ran has already released the semaphore; running the loop then
        // would wait for a quit that already happened.
        if (!answered.tryAcquire())
            loop.exec();
        const int result = sheet->Result();
        delete sheet;
        return result;
    }

    // The sheet must live on the GUI thread for the queued call to run there; the worker then
    // blocks until the answer releases the semaphore.
    sheet->moveToThread(app->thread());
    show(sheet, parent, Qt::QueuedConnection);
    answered.acquire();
    const int result = sheet->Result();
    // The sheet now belongs to the GUI thread, so that thread deletes it rather than the worker.
    sheet->deleteLater();
    return result;
}

} // namespace

int SheetPrompter::ShowOk(QObject* fallbackParent, const QString& title, const QString& text)
{
    return Ask(fallbackParent, [=](OmMessageBoxSheet* sheet, QWidget* parent, Qt::ConnectionType type) {
        QMetaObject::invokeMethod(sheet, [=] { sheet->ShowOk(parent, title, text); }, type);
    });
}

int SheetPrompter::ShowQuestion(QObject* fallbackParent, const QString& title, const QString& text,
                                const QString& yesText, const QString& noText)
{
    return Ask(fallbackParent, [=](OmMessageBoxSheet* sheet, QWidget* parent, Qt::ConnectionType type) {
        QMetaObject::invokeMethod(
            sheet, [=] { sheet->ShowQuestion(parent, title, text, yesText, noText); }, type);
    });
}

int SheetPrompter::ShowYesNo(QObject* fallbackParent, const QString& title, const QString& text)
{
    return Ask(fallbackParent, [=](OmMessageBoxSheet* sheet, QWidget* parent, Qt::ConnectionType type) {
        QMetaObject::invokeMethod(
            sheet, [=] { sheet->Show(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes); },
            type);
    });
}

namespace {
SheetPrompter sheetPrompter;
// The comma expression lets a namespace-scope constant run the install call during static
// initialisation.
const bool sheetPrompterInstalled = (Kalvex::InstallUserPrompter(&sheetPrompter), true);
} // namespace
