/*
 * Keeps at most one EmissionDialogUIHelper and turns each worker-side request into a blocking Call
 * on it, run on the parent's thread. HideContinue and ShowColour do nothing until Show has made a
 * helper, and ShowColour then reports false. Close, or the next Show, destroys the helper and with
 * it the dialog.
 */
#include "EmissionDialogOwner.h"

#include "DialogAnswer.h"
#include "EmissionDialogUIHelper.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

EmissionDialogOwner::EmissionDialogOwner() = default;

EmissionDialogOwner::~EmissionDialogOwner() = default;

void EmissionDialogOwner::Show(QObject* parent, EmissionDialog::DeviceType type, const QString& title,
                               DialogAnswer& answer)
{
    Close();
    helper = std::make_unique<EmissionDialogUIHelper>();
    answer.Clear();
    helper->SetContinueAnswer(&answer);
    // The helper must sit on the thread that owns the parent before CreateDlg runs, since the
    // dialog is built there; without a parent the application's main thread is used.
    helper->moveToThread(parent ? parent->thread() : QCoreApplication::instance()->thread());
    helper->Call(&EmissionDialogUIHelper::CreateDlg, qobject_cast<QWidget*>(parent), type, title);
}

void EmissionDialogOwner::HideContinue()
{
    if (helper)
        helper->Call(&EmissionDialogUIHelper::SetVisibleContinueButton, false);
}

bool EmissionDialogOwner::ShowColour(const QColor& colour)
{
    if (!helper)
        return false;
    helper->Call(&EmissionDialogUIHelper::AdjustColor, colour);
    return true;
}

void EmissionDialogOwner::Close()
{
    // Closes the dialog before it returns.
    helper.reset();
}
