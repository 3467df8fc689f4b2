#pragma once

// Helpers of the application tests: the modal boxes and dialogs that the
// window opens, found and answered without a person.

#include "AppSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace AppTest {

// Settings for a window under test: the update check at start-up reads a
// local file that does not exist, so no test reaches the internet.
inline void KeepUpdateCheckLocal()
{
    QSettings().setValue(Kalvex::SettingsKey::UpdateServer, "no-update-service.json");
}

// The history of runs for windows under test: a store and a queue in folder,
// never the person's own nor one that KALVEX_HISTORY names outside.
inline void KeepHistoryIn(const QString& folder)
{
    qputenv("KALVEX_HISTORY", QDir(folder).filePath("history.sqlite").toLocal8Bit());
    qputenv("KALVEX_HISTORY_QUEUE", QDir(folder).filePath("history-queue").toLocal8Bit());
}

// The message box on screen now, if any.
inline QMessageBox* VisibleMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

inline QFileDialog* VisibleFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Answers the next message box with the given button, from inside the modal
// loop that shows it; gives up after timeoutMs. *text receives the box's
// text and informative text.
inline void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr,
                                 int timeoutMs = 5000)
{
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, button, text, timeoutMs] {
        QMessageBox* box = VisibleMessageBox();
        if (box || elapsed->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
        }
        if (!box)
            return;
        if (text)
            *text = box->text() + "\n" + box->informativeText();
        if (QAbstractButton* clicked = box->button(button))
            clicked->click();
        else
            box->reject();
    });
    timer->start(20);
}

} // namespace AppTest
