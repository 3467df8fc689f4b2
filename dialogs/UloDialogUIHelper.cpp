/*
 * Serves the worker-side helper with a UloDialog: CreateDlg builds it with its picture and fill
 * time through BuildAndShow, and the other slots forward to the dialog's slots of the same name.
 */
#include "UloDialogUIHelper.h"

#include "UloDialog.h"

UloDialog* UloDialogUIHelper::Dlg() const
{
    return qobject_cast<UloDialog*>(Dialog());
}

void UloDialogUIHelper::CreateDlg(QWidget* parent, QString winTitle, QString helpImg, int progressMax)
{
    BuildAndShow(winTitle, [&] {
        auto* dialog = new UloDialog(parent);
        dialog->SetHelpImage(helpImg);
        dialog->SetProgressMaxValue(progressMax);
        return dialog;
    });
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
    // Reads the fill time in seconds from the dialog, giving Read 0 as the fallback.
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
