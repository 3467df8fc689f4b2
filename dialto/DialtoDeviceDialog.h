#pragma once

#include "DialogUIHelper.h"

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <vector>

class QLabel;
class QProgressBar;

// The picture dialog of the button and dial position test: a message, a
// progress bar running down the 15 s of a step, the instrument at the dial
// position it reports, a circle on the position the test expects and an
// arrow telling which way to turn. Lives on the GUI thread; the test drives
// it through DialtoDeviceDialogUIHelper.
class DialtoDeviceDialog : public QDialog
{
    Q_OBJECT

public:
    enum Msg {
        NoMessage = 0,
        PressButton = 1,
        ReleaseButton = 2,
        TurnToSubstrate = 3,
        TurnToCalibration = 4,
        TurnToProjector = 5,
        TurnToAmbient = 6,
    };
    Q_ENUM(Msg)

    static constexpr int ProgressTicks = 150;
    static constexpr int ProgressTickMs = 100;
    static constexpr int DeviceTickMs = 500;
    static constexpr int NoPicture = 8;
    static constexpr int NoArrow = 6;

    DialtoDeviceDialog(QWidget* parent, bool isWhite);
    ~DialtoDeviceDialog() override;

    static QString MessageText(int message);
    // The file of a device picture (0..7) or arrow (0..5); empty otherwise.
    static QString DevicePicture(int index);
    static QString ArrowPicture(int index);
    static QRect CircleRect(int position);

    void SetMessage(int message);
    void SetWantedDevice(int actualPosition);
    void SetWanted(int expectedPosition, int actualPosition);
    void StartProgress();
    void StopProgress();
    void StartDeviceUpdates();
    void StopDeviceUpdates();

    // What is shown, for tests and the bench's operator.
    int ShownDevice() const { return shownDevice; }
    int ShownArrow() const { return shownArrow; }
    int ShownExpected() const { return shownExpected; }
    int Progress() const;
    bool WasRejected() const { return rejected; }

public slots:
    void Rejected();
    int CalcDeviceImageIndex(int xActualPosition, bool xIsWhite);
    int CalcArrowImageIndex(int xExpectedPosition, int xActualPosition);
    void UpdateDeviceImage();
    void UpdateExpectedImage();
    void UpdateArrowImage();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool rejected = false;
    std::vector<QRect> circleRects;
    int progressTimer = -1;
    int deviceTimer = -1;
    bool isWhite;
    int wantedDevice = -1;
    int seenDevice = -1;
    int expectedPosition = -1;
    int wantedArrow = -1;
    int shownDevice = -1;
    int shownArrow = -1;
    int shownExpected = -1;

    QLabel* message;
    QProgressBar* progress;
    QLabel* device;
    QLabel* arrow;
    QLabel* circle;
};

// The worker's side of the dialog: slots invoked across threads.
class DialtoDeviceDialogUIHelper : public DialogUIHelper
{
    Q_OBJECT

public:
    DialtoDeviceDialogUIHelper() = default;
    ~DialtoDeviceDialogUIHelper() override;

    DialtoDeviceDialog* Dlg() const;

public slots:
    void CreateDlg(QWidget* parent, QString winTitle, bool isWhite);
    void AdjustMessage(DialtoDeviceDialog::Msg message);
    void AdjustDeviceImage(int xActualPosition);
    void AdjustAllImages(int xExpectedPosition, int xActualPosition);
    void StartProgressTimer();
    void StopProgressTimer();
    void StartDeviceUpdateTimer();
    void StopDeviceUpdateTimer();
};
