#pragma once

#include "TimedDialog.h"

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// The step dialog: a picture of what to do with the instrument, an
// instruction, a progress bar that runs for a known time, Abort always and a
// Continue button that the test shows when it is ready. A test drives it
// through UloDialogUIHelper; the person's answer comes back as Event(int):
// 0 after Abort, Escape or closing the window, 1 after Continue.
class UloDialog : public TimedDialog
{
    Q_OBJECT

public:
    explicit UloDialog(QWidget* parent = nullptr);

    bool WasRejected() const { return rejected; }

signals:
    void Event(int xEvent);

public slots:
    void SetHelpText(QString xText);
    // Shows "Images/" + xImageName scaled into the picture area; a missing
    // picture leaves the area empty.
    void SetHelpImage(QString xImageName);
    // Also shows the button: disabling makes it visible, greyed.
    void SetEnableContinueButton(bool xEnable);
    void SetVisibleContinueButton(bool xVisible);

private slots:
    void Rejected();
    void Continue();

private:
    bool rejected = false;
    QLabel* helpText;
    QLabel* helpImage;
    QProgressBar* progressBar;
    QPushButton* abortButton;
    QPushButton* continueButton;
};
