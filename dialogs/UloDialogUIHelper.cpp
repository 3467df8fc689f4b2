#include "UloDialogUIHelper.h"

#include "UloDialog.h"

UloDialog* UloDialogUIHelper::Dlg() const
{
    return qobject_cast<UloDialog*>(Dialog());
}

void UloDialogUIHelper::CreateDlg(QWidget* parent, QString winTitle, QString helpImg, int progressMax)
{
    if (!CanBuildDialog("CreateDlg"))
        return;
    auto* dialog = new UloDialog(parent);
    dialog->SetWindowTitle(winTitle);
    dialog->SetHelpImage(helpImg);
    dialog->SetProgressMaxValue(progressMax);
    Adopt(dialog);
    dialog->show();
}

void UloDialogUIHelper::Show()
{
    Forward(&QWidget::show);
}

void UloDialogUIHelper::StartProgressTimer()
{
    Forward(&UloDialog::StartProgressTimer);
}

void UloDialogUIHelper::SetHelpImage(QString xImageName)
{
    Forward(&UloDialog::SetHelpImage, xImageName);
}

void UloDialogUIHelper::SetHelpText(QString xText)
{
    Forward(&UloDialog::SetHelpText, xText);
}

int UloDialogUIHelper::GetProgressMaxValue()
{
    return Read<UloDialog>(&UloDialog::GetProgressMaxValue, 0);
}

void UloDialogUIHelper::SetEnableContinueButton(bool xEnable)
{
    Forward(&UloDialog::SetEnableContinueButton, xEnable);
}

void UloDialogUIHelper::SetVisibleContinueButton(bool xVisible)
{
    Forward(&UloDialog::SetVisibleContinueButton, xVisible);
}
