#pragma once

#include "DialogUIHelper.h"

#include <QString>

class ProgressDialog;
class QWidget;

// Drives a ProgressDialog from the worker: CreateDlg (blocking) shows it;
// StartProgressTimer and Close may also be called as plain member functions
// on the worker, and return once the GUI shows the change.
class ProgressDialogUIHelper : public TimedDialogUIHelper
{
    Q_OBJECT

public:
    ProgressDialogUIHelper() = default;

    // The dialog, for inspection on the GUI thread; null before CreateDlg.
    ProgressDialog* Dlg() const;

public slots:
    void CreateDlg(QWidget* parent, QString winTitle, QString message, int progressMax);
    // Also callable as a plain member function on the worker.
    void Close();
};
