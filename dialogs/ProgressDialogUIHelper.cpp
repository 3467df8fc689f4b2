#include "ProgressDialogUIHelper.h"

#include "ProgressDialog.h"

ProgressDialog* ProgressDialogUIHelper::Dlg() const
{
    return qobject_cast<ProgressDialog*>(Dialog());
}

void ProgressDialogUIHelper::CreateDlg(QWidget* parent, QString winTitle, QString message, int progressMax)
{
    if (!CanBuildDialog("CreateDlg"))
        return;
    auto* dialog = new ProgressDialog(parent);
    dialog->SetWindowTitle(winTitle);
    dialog->SetMessage(message);
    dialog->SetProgressMaxValue(progressMax);
    Adopt(dialog);
    dialog->show();
}

void ProgressDialogUIHelper::Show()
{
    Forward(&QWidget::show);
}

void ProgressDialogUIHelper::Close()
{
    Forward(&QWidget::close);
}

void ProgressDialogUIHelper::StartProgressTimer()
{
    Forward(&ProgressDialog::StartProgressTimer);
}
