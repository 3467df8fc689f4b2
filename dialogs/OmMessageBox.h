#pragma once

#include <QMessageBox>
#include <QObject>

class QSemaphore;

// The application's message box: its icon and a minimum width.
class OmMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    OmMessageBox(QWidget* parent, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

// Shows one OmMessageBox on the GUI thread for a test waiting on the worker.
// The worker moves the sheet to the GUI thread, invokes one of the Show slots
// queued and acquires the semaphore, which is released when the box is gone.
class OmMessageBoxSheet : public QObject
{
    Q_OBJECT

public:
    explicit OmMessageBoxSheet(QSemaphore* semaphore);

    // The answer: a QMessageBox::StandardButton value, 0 without a click.
    int Result() const { return result; }
    // The box on screen, null when none (GUI thread only).
    QMessageBox* Box() const { return box; }

public slots:
    void ShowOk(QWidget* parent, QString title, QString text);
    void Show(QWidget* parent, QString title, QString text,
              QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
    void ShowQuestion(QWidget* parent, QString title, QString text,
                      QString xYesButton, QString xNoButton);

private slots:
    void Finished(QAbstractButton* button);
    void MsgBoxDestroyed(QObject* dlg);

private:
    void Open(OmMessageBox* messageBox);

    QSemaphore* semaphore;
    QMessageBox* box = nullptr;
    int result = 0;
};
