/*
 * Collects cross-thread misuse into one mutex-guarded list. The message handler keeps Qt warnings
 * and worse that mention threads or a dead lock. notify records every event a widget receives off
 * the application's thread. Take empties the list and returns what it held.
 */
#include "GuiThreadGuard.h"

#include <QMutex>
#include <QThread>

namespace GuiThreadGuard {

namespace {

QMutex mutex; //!< Guards seen.
QStringList seen;
// Kept so Uninstall can restore it and every message still reaches it.
QtMessageHandler previousHandler = nullptr;
bool installed = false;

void Record(const QString& what)
{
    QMutexLocker lock(&mutex);
    seen << what;
}

void Message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Debug and info messages never count; all other kinds count only when they mention a thread
    // or a dead lock.
    if (type != QtDebugMsg && type != QtInfoMsg
        && (text.contains("thread", Qt::CaseInsensitive) || text.contains("Dead lock")))
        Record(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

void Install()
{
    // A second Install would store this handler as the previous one and make it call itself.
    if (installed)
        return;
    previousHandler = qInstallMessageHandler(&Message);
    installed = true;
}

void Uninstall()
{
    if (!installed)
        return;
    qInstallMessageHandler(previousHandler);
    installed = false;
}

QStringList Take()
{
    QMutexLocker lock(&mutex);
    QStringList taken;
    // Swapping under the lock hands over the whole list and leaves it empty for the next case.
    taken.swap(seen);
    return taken;
}

} // namespace GuiThreadGuard

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // thread() is the application's own, the GUI thread; receivers that are not widgets are not
    // checked.
    if (QThread::currentThread() != thread() && receiver->isWidgetType())
        GuiThreadGuard::Record(QString("widget %1 (%2) got event %3 on a thread other than the GUI thread")
                                   .arg(receiver->objectName(), receiver->metaObject()->className())
                                   .arg(int(event->type())));
    return QApplication::notify(receiver, event);
}
