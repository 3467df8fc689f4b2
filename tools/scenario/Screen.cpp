/*
 * Finds the dialogs the program has on screen, reads what each one says and acts on it the way a
 * person would, using only generic Qt widget operations. VisibleDialogs picks what to answer,
 * TextOf gives the text that decides the answer, and PressButton, PressAnswer, TypeText and
 * PressKey carry it out. Texts, buttons and lines are only taken from widgets whose top-level
 * window is the dialog itself, so a message box shown as a sheet inside a dialog is read and
 * answered as its own dialog.
 */
#include "Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

namespace Kalvex::Scenario::Screen {

QList<QDialog*> VisibleDialogs()
{
    QList<QDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialogs << dialog;
    }
    // The active modal widget is what the person answers first.
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modal && dialogs.contains(modal)) {
        dialogs.removeAll(modal);
        dialogs << modal;
    }
    return dialogs;
}

namespace {

// A message box shown as a sheet inside a dialog is a window of its own, yet
// a child of that dialog: its texts and buttons are its own, not the dialog's.
bool OwnWidget(QDialog* dialog, QWidget* widget)
{
    return widget->window() == dialog;
}

} // namespace

QString TextOf(QDialog* dialog)
{
    // Parts go in order: title, message texts, labels, buttons; a text that appears both as
    // message text and as a label is kept only at its first place.
    QStringList parts{dialog->windowTitle()};
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        parts << box->text() << box->informativeText();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && OwnWidget(dialog, label))
            parts << label->text();
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && OwnWidget(dialog, button))
            parts << button->text();
    }
    parts.removeDuplicates();
    return parts.join('\n');
}

namespace {

QString WithoutMnemonic(QString text)
{
    return text.remove('&');
}

// A press and release in the middle, as a mouse would do it: works for
// push buttons and for buttons drawn from pictures alike.
void Click(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    // The centre is in the widget's own coordinates; both events are delivered at once, so the
    // click has been handled before this returns.
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

bool PressButton(QDialog* dialog, const QString& text)
{
    // Button texts are matched exactly once mnemonic ampersands are stripped, so "&Retry" matches
    // "Retry".
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && OwnWidget(dialog, button)
            && WithoutMnemonic(button->text()) == text) {
            Click(button);
            return true;
        }
    }
    // Only when no button text matches: any visible, enabled own widget whose object name contains
    // the text, in any case, and that has a clicked() signal.
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->isEnabled() && OwnWidget(dialog, widget)
            && widget->objectName().contains(text, Qt::CaseInsensitive)
            && widget->metaObject()->indexOfSignal("clicked()") >= 0) {
            Click(widget);
            return true;
        }
    }
    return false;
}

bool PressAnswer(QDialog* dialog, const QString& answer)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box)
        return false;
    // Any answer other than "ok" or "yes" is taken as "no".
    const QMessageBox::StandardButton standard = answer == "ok" ? QMessageBox::Ok
                                                 : answer == "yes" ? QMessageBox::Yes
                                                                   : QMessageBox::No;
    if (QAbstractButton* button = box->button(standard)) {
        button->click();
        return true;
    }
    // When the box has no standard button for the answer, the first button with the matching role
    // is pressed instead.
    const QMessageBox::ButtonRole role = answer == "ok" ? QMessageBox::AcceptRole
                                         : answer == "yes" ? QMessageBox::YesRole
                                                           : QMessageBox::NoRole;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            button->click();
            return true;
        }
    }
    return false;
}

void PressKey(QWidget* widget, int key)
{
    // Sent straight to the widget with no modifiers, press then release, without going through the
    // focus chain.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

bool TypeText(QDialog* dialog, const QString& text)
{
    // The focused line edit is used only if it is visible and enabled; otherwise the first
    // visible, enabled own line edit is used.
    QLineEdit* target = qobject_cast<QLineEdit*>(dialog->focusWidget());
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = nullptr;
        for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
            if (line->isVisible() && line->isEnabled() && OwnWidget(dialog, line)) {
                target = line;
                break;
            }
        }
    }
    if (!target)
        return false;
    // setText replaces the whole contents at once; it emits textChanged but not textEdited, and no
    // key events are sent.
    target->setText(text);
    return true;
}

} // namespace Kalvex::Scenario::Screen
