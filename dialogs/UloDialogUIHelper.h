#pragma once

#include "DialogUIHelper.h"

#include <QString>

class QWidget;
class UloDialog;

// Drives a UloDialog from the worker. Slots are invoked by name:
//   CreateDlg (blocking; the dialog is shown when it returns), then
//   SetHelpText, SetHelpImage, SetEnableContinueButton, ... (blocking where
//   the worker must see the change). Continue and Abort reach the worker
//   through SetEventCallback.
class UloDialogUIHelper : public TimedDialogUIHelper
{
    Q_OBJECT

public:
    UloDialogUIHelper() = default;

    // The dialog, for inspection on the GUI thread; null before CreateDlg.
    UloDialog* Dlg() const;

public slots:
    void CreateDlg(QWidget* parent, QString winTitle, QString helpImg, int progressMax);
    void SetHelpImage(QString xImageName);
    void SetHelpText(QString xText);
    int GetProgressMaxValue();
    void SetEnableContinueButton(bool xEnable);
    void SetVisibleContinueButton(bool xVisible);
};
