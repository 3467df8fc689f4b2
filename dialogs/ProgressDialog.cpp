/*
 * Builds the progress dialog from its designer form and hands the form's bar to TimedDialog, which
 * fills it on its timer.
 */
#include "ProgressDialog.h"

#include "ui_ProgressDialog.h"

namespace {
Ui::ProgressDialog* BuildForm(QDialog* dialog)
{
    // The form struct is owned by the unique_ptr member; the widgets setupUi creates belong to the
    // dialog.
    auto* form = new Ui::ProgressDialog;
    form->setupUi(dialog);
    return form;
}
} // namespace

ProgressDialog::ProgressDialog(QWidget* parent)
    : TimedDialog(parent), form(BuildForm(this))
{
    SetProgressBar(form->progressBar);
    // A title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Sheet | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::SetMessage(QString xText)
{
    form->message->setText(xText);
}
