#pragma once

#include "DialogUIHelper.h"
#include "EmissionDialog.h"

#include <QColor>
#include <QMutex>
#include <QString>

class DialogAnswer;
class QWidget;

// Drives an EmissionDialog from the worker (see EmissionDialogOwner, which
// the emission tests use). Every slot is called with a blocking call:
// CreateDlg shows the dialog, AdjustColor returns once the colour is on the
// screen. The worker learns of Continue (or Return) through a DialogAnswer
// given before CreateDlg, so no Continue is lost.
class EmissionDialogUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    EmissionDialogUIHelper();
    ~EmissionDialogUIHelper() override;

    // The dialog, for inspection on the GUI thread; null before CreateDlg.
    EmissionDialog* Dlg() const;
    // Worker side, before CreateDlg: where the dialog's Continue is latched.
    void SetContinueAnswer(DialogAnswer* answer);

public slots:
    void CreateDlg(QWidget* parent, EmissionDialog::DeviceType devType, QString winTitle);
    void AdjustColor(QColor xColor);
    void SetVisibleContinueButton(bool visible);

protected:
    void DialogAdopted(QDialog* dialog) override;

private:
    QMutex mutex; //!< Guards answer: set on the worker, read on the GUI thread.
    DialogAnswer* answer = nullptr;
};
