#include "EmissionDialogUIHelper.h"

#include <QMetaType>

EmissionDialogUIHelper::EmissionDialogUIHelper()
{
    qRegisterMetaType<EmissionDialog::DeviceType>("EmissionDialog::DeviceType");
}

EmissionDialog* EmissionDialogUIHelper::Dlg() const
{
    return qobject_cast<EmissionDialog*>(Dialog());
}

void EmissionDialogUIHelper::CreateDlg(QWidget* parent, EmissionDialog::DeviceType devType, QString winTitle)
{
    BuildAndShow(winTitle, [&] { return new EmissionDialog(parent, devType); });
}

void EmissionDialogUIHelper::AdjustColor(QColor xColor)
{
    Forward(&EmissionDialog::AdjustColor, xColor);
}

void EmissionDialogUIHelper::SetVisibleContinueButton(bool visible)
{
    Forward(&EmissionDialog::SetVisibleContinueButton, visible);
}

QWaitCondition* EmissionDialogUIHelper::GetContinueCondition()
{
    return Read<EmissionDialog>(&EmissionDialog::ContinueCondition, static_cast<QWaitCondition*>(nullptr));
}
