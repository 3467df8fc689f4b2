#pragma once

#include <QList>
#include <QString>

class QDialog;
class QWidget;

// What the person at the screen sees and does, through generic widget
// operations only: the player reads texts and presses buttons and keys the
// way a person would, whatever the dialog.
namespace Kalvex::Scenario::Screen {

// Visible dialogs and message boxes, the most recently shown last.
QList<QDialog*> VisibleDialogs();
// Everything the dialog says: title, labels, message texts, button texts.
QString TextOf(QDialog* dialog);

// Presses the visible, enabled button whose text (without mnemonics) is
// text, or whose object name contains it. False when there is none.
bool PressButton(QDialog* dialog, const QString& text);
// Presses a message box's standard or role button: "ok", "yes", "no".
bool PressAnswer(QDialog* dialog, const QString& answer);
void PressKey(QWidget* widget, int key);
// Types text into the dialog's line of answer (the focused one, else the
// first visible and enabled one), replacing what it held. False when the
// dialog has none.
bool TypeText(QDialog* dialog, const QString& text);

} // namespace Kalvex::Scenario::Screen
