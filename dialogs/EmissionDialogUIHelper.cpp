/*
 * Binds an EmissionDialog to the DialogUIHelper base. CreateDlg builds and shows it through
 * BuildAndShow, and the forwarding slots pass calls on to it. DialogAdopted wires its Continue to
 * the DialogAnswer set beforehand, while the mutex lets the worker set that answer as the GUI
 * thread reads it.
 */
#include "EmissionDialogUIHelper.h"

#include "DialogAnswer.h"

#include <QMetaType>

EmissionDialogUIHelper::EmissionDialogUIHelper()
{
    // Registered so that a DeviceType can be passed to CreateDlg across threads.
    qRegisterMetaType<EmissionDialog::DeviceType>("EmissionDialog::DeviceType");
}

EmissionDialogUIHelper::~EmissionDialogUIHelper()
{
    // Before the answer's guard goes: the dialog must not call in any more.
    ReleaseDialog();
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

void EmissionDialogUIHelper::SetContinueAnswer(DialogAnswer* xAnswer)
{
    QMutexLocker lock(&mutex);
    answer = xAnswer;
}

void EmissionDialogUIHelper::DialogAdopted(QDialog* adopted)
{
    if (auto* emission = qobject_cast<EmissionDialog*>(adopted)) {
        // Runs on the GUI thread for each Continue and records 1 on the answer. The lock orders it
        // with SetContinueAnswer, and while the answer is null the Continue is dropped.
        emission->SetContinueHandler([this] {
            QMutexLocker lock(&mutex);
            if (answer)
                DialogAnswer::Record(1, answer);
        });
    }
}
