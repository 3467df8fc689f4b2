#include "GuiThreadGuard.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QtGlobal>

// QtCore's hook table for debugging tools (exported, declared in a private
// header): [0] layout version, [1] size, [2] Qt version, [3] called with
// every new QObject.
extern quintptr qtHookData[];

namespace GuiThreadGuard {

namespace {

constexpr int HookDataSize = 1;
constexpr int QtVersionIndex = 2;
constexpr int AddQObjectIndex = 3;
using AddObjectHook = void (*)(QObject*);

QMutex mutex; //!< Guards seen.
QStringList seen;
AddObjectHook previousHook = nullptr;
QtMessageHandler previousHandler = nullptr;
bool installed = false;

void Record(const QString& what)
{
    QMutexLocker lock(&mutex);
    seen << what;
}

void ObjectAdded(QObject* object)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (object->isWidgetType() && app && object->thread() != app->thread())
        Record(QString("widget constructed on thread %1, not the GUI thread")
                   .arg(quintptr(QThread::currentThreadId()), 0, 16));
    if (previousHook)
        previousHook(object);
}

void Message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg
        && (text.contains("thread", Qt::CaseInsensitive) || text.contains("Dead lock")))
        Record(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

bool Install()
{
    if (installed)
        return true;
    if (qtHookData[HookDataSize] <= quintptr(AddQObjectIndex) || qtHookData[QtVersionIndex] != QT_VERSION)
        return false;
    previousHook = reinterpret_cast<AddObjectHook>(qtHookData[AddQObjectIndex]);
    qtHookData[AddQObjectIndex] = reinterpret_cast<quintptr>(&ObjectAdded);
    previousHandler = qInstallMessageHandler(&Message);
    installed = true;
    return true;
}

void Uninstall()
{
    if (!installed)
        return;
    qtHookData[AddQObjectIndex] = reinterpret_cast<quintptr>(previousHook);
    qInstallMessageHandler(previousHandler);
    installed = false;
}

QStringList Take()
{
    QMutexLocker lock(&mutex);
    QStringList taken;
    taken.swap(seen);
    return taken;
}

} // namespace GuiThreadGuard
