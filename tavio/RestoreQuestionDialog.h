#pragma once

#include "DialogUIHelper.h"

#include <QDialog>
#include <QMutex>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// A question of the emergency restore: an instruction, one line of answer
// (the serial number, or the restore file's path with a "Browse..." button
// that opens a file dialog for "*.dump"), OK and Abort. OK with an empty
// line does nothing; Abort, Escape or closing the window ask the main window
// to stop the run, as the step dialog's Abort does.
class RestoreQuestionDialog : public QDialog
{
    Q_OBJECT

public:
    enum Kind { SerialNumber = 0, File = 1 };

    RestoreQuestionDialog(QWidget* parent, Kind kind, const QString& text);

    // What was wrong with the last answer, shown under the line; the line
    // is ready for a new answer.
    void SetHint(const QString& hint);
    QString Answer() const;

signals:
    void Answered(QString xAnswer);
    void Aborted();

private slots:
    void Browse();
    void Ok();
    void Rejected();

private:
    const Kind kind;
    QLabel* text;
    QLineEdit* answer;
    QLabel* hint;
    QPushButton* browseButton = nullptr;
    QPushButton* okButton;
    QPushButton* abortButton;
};

// Drives a RestoreQuestionDialog from the worker: CreateDlg and SetHint are
// invoked by name (blocking); the person's answer reaches the worker through
// the callback, called on the GUI thread (answered false: aborted).
class RestoreQuestionUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    using AnswerCallback = std::function<void(bool answered, const QString& answer)>;

    RestoreQuestionUIHelper() = default;
    ~RestoreQuestionUIHelper() override;

    // Worker side, before CreateDlg.
    void SetAnswerCallback(AnswerCallback callback);

public slots:
    void CreateDlg(QWidget* parent, QString winTitle, int kind, QString text);
    void SetHint(QString xHint);

private:
    void Report(bool answered, const QString& answer);

    QMutex mutex; //!< Guards callback: set on the worker, called on the GUI thread.
    AnswerCallback callback;
};
