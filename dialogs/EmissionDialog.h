#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class OmBitmapButton;
class QKeyEvent;
class QLabel;

// Shows where to put the instrument on the screen and fills the patch under
// it with the colour being measured. Continue, Return and Enter go to the
// continue handler (the helper latches them where the worker waits). Escape
// or closing the window asks the main window to stop the test, whose abort
// then wakes the worker.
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
    std::function<void()> continueHandler;
    OmBitmapButton* continueButton;
};
