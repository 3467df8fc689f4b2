/*
 * Filters mouse presses on the watched object, its parent, and turns two into signals: a left
 * press with no modifier emits serviceRevealed, and a right press with at least Ctrl and Alt held
 * (Shift may be added) emits lampTestRevealed. Both presses are swallowed, and every other event
 * passes on.
 */
#include "ServiceGestures.h"

#include <QMouseEvent>

ServiceGestures::ServiceGestures(QObject* watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

bool ServiceGestures::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton && press->modifiers() == Qt::NoModifier) {
        emit serviceRevealed();
        return true;
    }
    if (press->button() == Qt::RightButton
        && (press->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
               == (Qt::ControlModifier | Qt::AltModifier)) {
        emit lampTestRevealed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
