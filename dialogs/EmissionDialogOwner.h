#pragma once

#include "EmissionDialog.h"

#include <memory>

class DialogAnswer;
class EmissionDialogUIHelper;
class QColor;
class QObject;
class QString;

// The emission dialog of one emission test, from the worker's side: shown
// for the preparation, coloured for each measurement, closed at the test's
// clean-up or when the test goes. Worker thread only: Stop wakes the test's
// wait point, never the dialog, so nothing else needs to reach it.
class EmissionDialogOwner
{
public:
    EmissionDialogOwner();
    ~EmissionDialogOwner();
    EmissionDialogOwner(const EmissionDialogOwner&) = delete;
    EmissionDialogOwner& operator=(const EmissionDialogOwner&) = delete;

    // Closes a dialog shown before and shows a new one of the type, titled
    // and parented by parent (the main window, whose thread shows dialogs).
    // answer is cleared and latches every Continue from the moment the
    // dialog appears; returns once the dialog is shown.
    void Show(QObject* parent, EmissionDialog::DeviceType type, const QString& title, DialogAnswer& answer);
    void HideContinue();
    // Fills the patch and returns once the colour is on the screen; false
    // when no dialog is shown.
    bool ShowColour(const QColor& colour);
    void Close();

private:
    std::unique_ptr<EmissionDialogUIHelper> helper;
};
