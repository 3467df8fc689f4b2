#pragma once

#include "DialogUIHelper.h"
#include "EmissionDialog.h"

#include <QColor>
#include <QString>

class QWaitCondition;
class QWidget;

// Drives an EmissionDialog from the worker. Every slot is invoked by name
// with a blocking call: CreateDlg shows the dialog, AdjustColor returns once
// the colour is on the screen. The worker then waits on the dialog's wait
// condition for Continue (or Return, or the test's abort).
class EmissionDialogUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    EmissionDialogUIHelper();

    // The dialog; null before CreateDlg. Its wait condition may be read from
    // the worker once CreateDlg has returned.
    EmissionDialog* Dlg() const;

public slots:
    void CreateDlg(QWidget* parent, EmissionDialog::DeviceType devType, QString winTitle);
    void AdjustColor(QColor xColor);
    void SetVisibleContinueButton(bool visible);
    QWaitCondition* GetContinueCondition();
};
