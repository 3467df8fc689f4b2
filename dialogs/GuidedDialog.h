#pragma once

#include <QEvent>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QWidget;

// What the guided dialogs (step dialog, emission dialog) share: their events
// to the main window, their pictures and their look.
namespace GuidedDialog {

// Posted to the dialog's parent. The main window stops the running test on a
// stop request; nobody handles the continue notice so far.
constexpr QEvent::Type StopRequestEvent = QEvent::Type(QEvent::User + 5);
constexpr QEvent::Type ContinueNoticeEvent = QEvent::Type(QEvent::User + 6);

// Posts an event of the given type to the dialog's parent, if it has one.
void PostToParent(QDialog* dialog, QEvent::Type type);

// "Images/" + name below the current directory (the application directory),
// from the picture cache; a null picture when the file is missing.
QPixmap Picture(const QString& name);

// A label at (0, 0) showing the background picture; the dialog takes the
// picture's size as its fixed size, or fallbackSize while the picture is
// missing, so that the dialog stays usable.
QLabel* AddBackground(QDialog* dialog, const QString& pictureName, const QSize& fallbackSize);

// Light gray base and dark blue text in every colour group, for instruction
// texts.
QPalette InstructionPalette(QPalette palette);

} // namespace GuidedDialog
