#pragma once

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class OmBitmapButton;
class QKeyEvent;
class QLabel;
class QWaitCondition;

// Shows where to put the instrument on the screen and fills the patch under
// it with the colour being measured. The worker waits on the dialog's wait
// condition; Continue, Return and Enter wake it (and a latching handler). Escape or closing the window
// asks the main window to stop the test, whose abort then wakes the worker.
class EmissionDialog : public QDialog
{
    Q_OBJECT

public:
    enum DeviceType {
        TavioAD = 1,
        TavioE = 2,
        DialtoWhite = 16,
        DialtoBlack = 17,
        Lumeno2 = 32,
    };
    Q_ENUM(DeviceType)

    EmissionDialog(QWidget* parent, DeviceType deviceType);
    ~EmissionDialog() override;

    // Owned by the dialog; the same address for its whole life.
    QWaitCondition* ContinueCondition() const { return continueCondition.get(); }
    // An invalid colour shows the target picture. The patch is painted on
    // the screen before this returns.
    void AdjustColor(const QColor& xColor);
    void SetVisibleContinueButton(bool xVisible);
    // Also told of every Continue (button, Return, Enter), on the GUI thread.
    void SetContinueHandler(std::function<void()> handler) { continueHandler = std::move(handler); }
    QColor Color() const { return color; }
    bool WasRejected() const { return rejected; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Rejected();
    void Continue();

private:
    DeviceType deviceType;
    bool rejected = false;
    QLabel* patch;
    QLabel* devicePicture;
    QLabel* instructionText;
    QColor color;
    std::unique_ptr<QWaitCondition> continueCondition;
    std::function<void()> continueHandler;
    OmBitmapButton* continueButton;
};
