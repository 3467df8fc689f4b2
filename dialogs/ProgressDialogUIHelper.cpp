/*
 * Serves the worker-side helper with a ProgressDialog: CreateDlg builds it with its message and
 * fill time inside BuildAndShow, and Close forwards QWidget::close to it.
 */
#include "ProgressDialogUIHelper.h"

#include "ProgressDialog.h"

ProgressDialog* ProgressDialogUIHelper::Dlg() const
{
    return qobject_cast<ProgressDialog*>(Dialog());
}

void ProgressDialogUIHelper::CreateDlg(QWidget* parent, QString winTitle, QString message, int progressMax)
{
    BuildAndShow(winTitle, [&] {
        auto* dialog = new ProgressDialog(parent);
        dialog->SetMessage(message);
        dialog->SetProgressMaxValue(progressMax);
        return dialog;
    });
}

void ProgressDialogUIHelper::Close()
{
    Forward(&QWidget::close);
}
