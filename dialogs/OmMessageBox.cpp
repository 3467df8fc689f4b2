/*
 * OmMessageBox sets up the texts, icon, buttons and a minimum width. OmMessageBoxSheet shows one
 * such box window-modally on the GUI thread without blocking it. Open sends the clicked button to
 * Finished, which stores the answer in result. It also sends the box's destruction to
 * MsgBoxDestroyed, which clears box and releases the semaphore the worker waits on. The box
 * deletes itself after closing, so the release follows the click.
 */
#include "OmMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSemaphore>
#include <QSpacerItem>

OmMessageBox::OmMessageBox(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton)
    : QMessageBox(parent)
{
    // The title goes in the main text and the text in the informative text, so the title reads as
    // the heading.
    setText(title);
    setInformativeText(text);
    // Read from below the current directory; a missing file leaves the box without this icon.
    const QPixmap icon(QDir::current().absoluteFilePath("Images/ApplicationIcon.png"));
    if (!icon.isNull())
        setIconPixmap(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setStandardButtons(buttons);
    if (defaultButton != QMessageBox::NoButton)
        setDefaultButton(defaultButton);
    setWindowModality(Qt::WindowModal);
    // Keeps the box from getting narrower than the texts need on small fonts.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(366, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// The registrations let these enum types be passed as arguments when Show is invoked across
// threads.
OmMessageBoxSheet::OmMessageBoxSheet(QSemaphore* semaphore) : semaphore(semaphore)
{
    qRegisterMetaType<QMessageBox::StandardButton>("QMessageBox::StandardButton");
    qRegisterMetaType<QMessageBox::StandardButtons>("QMessageBox::StandardButtons");
}

namespace {
// A box belongs on the window the person is looking at; when they switched to
// another program there is none, and the main window takes its place.
QWidget* BoxParent(QWidget* fallback)
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : fallback;
}
} // namespace

void OmMessageBoxSheet::Show(QWidget* parent, QString title, QString text,
                             QMessageBox::StandardButtons buttons,
                             QMessageBox::StandardButton defaultButton)
{
    Open(new OmMessageBox(BoxParent(parent), title, text, buttons, defaultButton));
}

void OmMessageBoxSheet::ShowOk(QWidget* parent, QString title, QString text)
{
    Show(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void OmMessageBoxSheet::ShowQuestion(QWidget* parent, QString title, QString text,
                                     QString xYesButton, QString xNoButton)
{
    // The box is built with Ok only, and Ok is then swapped for the two custom buttons, which have
    // no standard-button value.
    auto* messageBox = new OmMessageBox(BoxParent(parent), title, text, QMessageBox::Ok);
    QPushButton* yes = messageBox->addButton(xYesButton, QMessageBox::YesRole);
    messageBox->addButton(xNoButton, QMessageBox::NoRole);
    messageBox->removeButton(messageBox->button(QMessageBox::Ok));
    messageBox->setDefaultButton(yes);
    Open(messageBox);
}

void OmMessageBoxSheet::Open(OmMessageBox* messageBox)
{
    box = messageBox;
    box->setWindowModality(Qt::WindowModal);
    // Deleting on close emits destroyed, which runs MsgBoxDestroyed and so releases the semaphore.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QObject::destroyed, this, &OmMessageBoxSheet::MsgBoxDestroyed);
    // open returns at once. The string-based connection later calls Finished with the clicked
    // button.
    box->open(this, SLOT(Finished(QAbstractButton*)));
}

void OmMessageBoxSheet::Finished(QAbstractButton* button)
{
    if (!box)
        return;
    // standardButton gives NoButton for ShowQuestion's custom buttons, so their role decides: the
    // Yes role gives QMessageBox::Yes, the No role gives QMessageBox::No, and any other role gives
    // 0.
    result = box->standardButton(button);
    if (result == QMessageBox::NoButton) {
        switch (box->buttonRole(button)) {
        case QMessageBox::YesRole: result = QMessageBox::Yes; break;
        case QMessageBox::NoRole: result = QMessageBox::No; break;
        default: result = 0; break;
        }
    }
}

void OmMessageBoxSheet::MsgBoxDestroyed(QObject*)
{
    // Clearing box makes any later Finished return early. The release wakes the waiting worker,
    // which can then read Result.
    box = nullptr;
    if (semaphore)
        semaphore->release();
}
