#pragma once

#include "DialogUIHelper.h"
#include "EmissionDialog.h"

#include <QColor>
#include <QMutex>
#include <QString>

class DialogAnswer;
class QWaitCondition;
class QWidget;

// Drives an EmissionDialog from the worker. Every slot is invoked by name
// with a blocking call: CreateDlg shows the dialog, AdjustColor returns once
// the colour is on the screen. The worker learns of Continue (or Return)
// through a DialogAnswer given before CreateDlg, so no Continue is lost; the
// dialog's wait condition is woken as well for callers that wait on it.
class EmissionDialogUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    EmissionDialogUIHelper();
    ~EmissionDialogUIHelper() override;

    // The dialog; null before CreateDlg. Its wait condition may be read from
    // the worker once CreateDlg has returned.
    EmissionDialog* Dlg() const;
    // Worker side, before CreateDlg: where the dialog's Continue is latched.
    void SetContinueAnswer(DialogAnswer* answer);

public slots:
    void CreateDlg(QWidget* parent, EmissionDialog::DeviceType devType, QString winTitle);
    void AdjustColor(QColor xColor);
    void SetVisibleContinueButton(bool visible);
    QWaitCondition* GetContinueCondition();

protected:
    void DialogAdopted(QDialog* dialog) override;

private:
    QMutex mutex; //!< Guards answer: set on the worker, read on the GUI thread.
    DialogAnswer* answer = nullptr;
};
