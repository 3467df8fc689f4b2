#pragma once

#include <QString>

class QObject;

namespace Kalvex {

// Answers of a message box: the values of the standard buttons that were
// clicked, or NoAnswer when the box went away without a click.
enum MessageAnswer {
    NoAnswer = 0,
    AnswerOk = 0x400,
    AnswerYes = 0x4000,
    AnswerNo = 0x10000,
};

// How a test on the worker thread asks the person a question. The engine
// knows no widgets; the dialogs library installs the implementation that
// shows a message box on the GUI thread and blocks the caller until the
// answer is in. Every call may block for as long as the person takes.
class UserPrompter
{
public:
    virtual ~UserPrompter() = default;

    // fallbackParent is the main window, used when no window is active.
    virtual int ShowOk(QObject* fallbackParent, const QString& title, const QString& text) = 0;
    virtual int ShowQuestion(QObject* fallbackParent, const QString& title, const QString& text,
                             const QString& yesText, const QString& noText) = 0;
    // Standard Yes and No buttons, Yes the default.
    virtual int ShowYesNo(QObject* fallbackParent, const QString& title, const QString& text) = 0;
};

// The prompter in use; null until one is installed (every question then
// answers NoAnswer). Installing replaces the previous one; not owned.
UserPrompter* CurrentUserPrompter();
void InstallUserPrompter(UserPrompter* prompter);

} // namespace Kalvex
