/*
 * Implements the helpers shared by the guided dialogs: events posted to the dialog's parent,
 * pictures taken from PictureCache, a background label that fixes the dialog's size, and the
 * instruction palette. It also defines the lcDialogs logging category that the picture cache logs
 * to.
 */
#include "GuidedDialog.h"

#include "DialogsLog.h"
#include "PictureCache.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

Q_LOGGING_CATEGORY(lcDialogs, "kalvex.dialogs")

namespace GuidedDialog {

void PostToParent(QDialog* dialog, QEvent::Type type)
{
    // postEvent takes ownership of the new event and delivers it later on the parent's thread, so
    // the dialog never waits on the main window. A dialog without a parent posts nothing.
    if (QWidget* parent = dialog->parentWidget())
        QCoreApplication::postEvent(parent, new QEvent(type));
}

QPixmap Picture(const QString& name)
{
    return PictureCache::Picture(name);
}

QLabel* AddBackground(QDialog* dialog, const QString& pictureName, const QSize& fallbackSize)
{
    auto* background = new QLabel(dialog);
    background->setObjectName("background");
    const QPixmap picture = Picture(pictureName);
    background->setPixmap(picture);
    const QSize size = picture.isNull() ? fallbackSize : picture.size();
    background->setGeometry(0, 0, size.width(), size.height());
    dialog->setFixedSize(size);
    return background;
}

QPalette InstructionPalette(QPalette palette)
{
    palette.setColor(QPalette::All, QPalette::Base, QColor(229, 229, 227));
    palette.setColor(QPalette::All, QPalette::WindowText, QColor(0, 54, 136));
    return palette;
}

} // namespace GuidedDialog
