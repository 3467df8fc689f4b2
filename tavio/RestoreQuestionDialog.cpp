/*
 * Builds the emergency restore's question dialog and the helper that drives it from the worker.
 * The dialog takes one answer at a time: Ok locks the line and the OK button and emits Answered,
 * and only SetHint, called once the worker has checked the answer, unlocks them. Abort, Escape and
 * closing all end in reject, which asks the parent to stop and emits Aborted. The helper turns
 * both signals into a call of the worker's callback, which is guarded by a mutex because it is set
 * on the worker and called on the GUI thread.
 */
#include "RestoreQuestionDialog.h"

#include "GuidedDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RestoreQuestionDialog::RestoreQuestionDialog(QWidget* parent, Kind kind, const QString& question)
    : QDialog(parent), kind(kind)
{
    setObjectName(kind == File ? "restoreFileQuestion" : "restoreSerialQuestion");
    auto* layout = new QVBoxLayout(this);
    text = new QLabel(question, this);
    text->setObjectName("questionText");
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);

    auto* line = new QHBoxLayout;
    answer = new QLineEdit(this);
    answer->setObjectName(kind == File ? "restoreFile" : "serialNumber");
    line->addWidget(answer, 1);
    if (kind == File) {
        browseButton = new QPushButton(tr("Browse..."), this);
        browseButton->setObjectName("browseButton");
        // Not auto-default, so it never becomes the button Enter presses; OK stays the default.
        browseButton->setAutoDefault(false);
        connect(browseButton, &QPushButton::clicked, this, &RestoreQuestionDialog::Browse);
        line->addWidget(browseButton);
    }
    layout->addLayout(line);

    hint = new QLabel(this);
    hint->setObjectName("answerHint");
    hint->setWordWrap(true);
    hint->setStyleSheet("color: #b00020;");
    // Hidden until SetHint gives a non-empty text.
    hint->hide();
    layout->addWidget(hint);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    abortButton = new QPushButton(tr("Abort", "buttontext"), this);
    abortButton->setObjectName("abortButton");
    abortButton->setAutoDefault(false);
    buttons->addWidget(okButton);
    buttons->addWidget(abortButton);
    layout->addLayout(buttons);

    setWindowModality(Qt::WindowModal);
    connect(okButton, &QPushButton::clicked, this, &RestoreQuestionDialog::Ok);
    connect(answer, &QLineEdit::returnPressed, this, &RestoreQuestionDialog::Ok);
    connect(abortButton, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog emits rejected for Abort, Escape and closing alike, so all of them reach Rejected.
    connect(this, &QDialog::rejected, this, &RestoreQuestionDialog::Rejected);
    answer->setFocus();
}

void RestoreQuestionDialog::SetHint(const QString& text)
{
    hint->setText(text);
    // An empty text hides the hint, and either way the line and OK are enabled again for a new
    // answer.
    hint->setVisible(!text.isEmpty());
    okButton->setEnabled(true);
    answer->setEnabled(true);
    answer->selectAll();
    answer->setFocus();
}

QString RestoreQuestionDialog::Answer() const
{
    return answer->text();
}

void RestoreQuestionDialog::Browse()
{
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Choose the restore file"), answer->text(),
                                                        tr("Restore files (*.dump)"));
    if (!chosen.isEmpty())
        answer->setText(chosen);
}

void RestoreQuestionDialog::Ok()
{
    const QString given = answer->text().trimmed();
    // A blank answer is ignored, and a disabled OK means an answer is still being checked, so a
    // second one is never sent meanwhile.
    if (given.isEmpty() || !okButton->isEnabled())
        return;
    // One answer at a time: the worker checks it and asks again if need be.
    okButton->setEnabled(false);
    answer->setEnabled(false);
    emit Answered(given);
}

void RestoreQuestionDialog::Rejected()
{
    // The stop request is posted to the parent before Aborted reaches the worker.
    GuidedDialog::PostToParent(this, GuidedDialog::StopRequestEvent);
    emit Aborted();
}

RestoreQuestionUIHelper::~RestoreQuestionUIHelper()
{
    // Before the callback goes: the dialog must not call in any more.
    ReleaseDialog();
}

void RestoreQuestionUIHelper::SetAnswerCallback(AnswerCallback newCallback)
{
    QMutexLocker lock(&mutex);
    callback = std::move(newCallback);
}

void RestoreQuestionUIHelper::Report(bool answered, const QString& text)
{
    AnswerCallback target;
    {
        QMutexLocker lock(&mutex);
        // The callback is copied under the lock and called outside it, so it may call
        // SetAnswerCallback without blocking on the mutex.
        target = callback;
    }
    if (target)
        target(answered, text);
}

void RestoreQuestionUIHelper::CreateDlg(QWidget* parent, QString winTitle, int kind, QString text)
{
    BuildAndShow(winTitle, [&] {
        // The int kind from the call by name is cast back to Kind: 0 is the serial number, 1 the
        // file.
        auto* dialog = new RestoreQuestionDialog(parent, RestoreQuestionDialog::Kind(kind), text);
        connect(dialog, &RestoreQuestionDialog::Answered, this, [this](const QString& answer) { Report(true, answer); });
        connect(dialog, &RestoreQuestionDialog::Aborted, this, [this] { Report(false, QString()); });
        return dialog;
    });
}

void RestoreQuestionUIHelper::SetHint(QString xHint)
{
    Forward(&RestoreQuestionDialog::SetHint, xHint);
}
