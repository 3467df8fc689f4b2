/*
 * Draws the button and dial prompt on the GUI thread and keeps its pictures in step with what the
 * worker reports. The worker's DialtoDeviceDialogUIHelper forwards each request to a setter that
 * only records a wanted device picture, expected position and arrow. A 500 ms device timer turns
 * those into shown pictures, and a 100 ms progress timer fills the bar. A picture is reloaded only
 * when its wanted index differs from the shown one. Abort, or any other rejection of the dialog,
 * records the rejection and posts a stop request to the parent.
 */
#include "DialtoDeviceDialog.h"

#include "GuidedDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

namespace {

// Indexed by Msg minus one, since NoMessage has no text.
const char* const kMessages[] = {
    QT_TRANSLATE_NOOP("DialtoDeviceDialog", "Please press the Dialto button"),
    QT_TRANSLATE_NOOP("DialtoDeviceDialog", "Please release the Dialto button"),
    QT_TRANSLATE_NOOP("DialtoDeviceDialog", "Turn your Dialto dial to the down position, and press the Dialto button"),
    QT_TRANSLATE_NOOP("DialtoDeviceDialog",
                      "Turn your Dialto dial to the calibration position, and press the Dialto button"),
    QT_TRANSLATE_NOOP("DialtoDeviceDialog",
                      "Turn your Dialto dial to the projector position, and press the Dialto button"),
    QT_TRANSLATE_NOOP("DialtoDeviceDialog", "Turn your Dialto dial to the ambient position, and press the Dialto button"),
};

// Four white pictures, then the same four dial positions in black, so a black picture's index is
// position + 4.
const char* const kDevicePictures[] = {
    "DialtoSubstrateWhite.png", "DialtoWhiteTileWhite.png", "DialtoProjectorWhite.png", "DialtoAmbientWhite.png",
    "DialtoSubstrateBlack.png", "DialtoWhiteTileBlack.png", "DialtoProjectorBlack.png", "DialtoAmbientBlack.png",
};

// The order follows CalcArrowImageIndex: 0..2 are chosen when the dial is below the target, and
// 3..5 when it is above.
const char* const kArrowPictures[] = {
    "DialtoArrowWhiteTileFromBelow.png", "DialtoArrowProjectorFromBelow.png", "DialtoArrowAmbientFromBelow.png",
    "DialtoArrowProjectorFromAbove.png", "DialtoArrowWhiteTileFromAbove.png", "DialtoArrowSubstrateFromAbove.png",
};

// One target circle for each dial position 0..3, in dialog coordinates.
const QRect kCircles[] = {{136, 238, 40, 40}, {63, 212, 40, 40}, {39, 140, 40, 40}, {136, 45, 40, 40}};

bool IsPosition(int position)
{
    return position >= 0 && position <= 3;
}

} // namespace

QString DialtoDeviceDialog::MessageText(int messageNumber)
{
    if (messageNumber < PressButton || messageNumber > TurnToAmbient)
        return QString();
    // For example, TurnToProjector (5) reads kMessages[4]; numbers out of range, NoMessage
    // included, give an empty text.
    return tr(kMessages[messageNumber - 1]);
}

QString DialtoDeviceDialog::DevicePicture(int index)
{
    return index >= 0 && index < 8 ? QString(kDevicePictures[index]) : QString();
}

QString DialtoDeviceDialog::ArrowPicture(int index)
{
    return index >= 0 && index < 6 ? QString(kArrowPictures[index]) : QString();
}

QRect DialtoDeviceDialog::CircleRect(int position)
{
    return IsPosition(position) ? kCircles[position] : QRect();
}

DialtoDeviceDialog::DialtoDeviceDialog(QWidget* parent, bool isWhite) : QDialog(parent, Qt::Sheet), isWhite(isWhite)
{
    setObjectName("dialtoDeviceDialog");
    // Window-modal, so it blocks only its parent window.
    setWindowModality(Qt::WindowModal);
    setWindowOpacity(1.0);
    GuidedDialog::AddBackground(this, "SubWindowBackground.png", QSize(700, 380));

    // The dial's pictures are fetched as they are shown: taking all fourteen
    // here held the GUI thread while the worker waited for the dialog.
    circleRects.assign(std::begin(kCircles), std::end(kCircles));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(229, 229, 227));
    colours.setColor(QPalette::WindowText, QColor(0, 54, 136));
    setPalette(colours);

    message = new QLabel(this);
    message->setObjectName("dialtoMessage");
    message->setGeometry(320, 50, 360, 50);
    message->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    message->setWordWrap(true);
    message->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    message->setAutoFillBackground(true);

    progress = new QProgressBar(this);
    progress->setObjectName("dialtoProgress");
    progress->setGeometry(320, 200, 360, 20);
    // ProgressTicks × ProgressTickMs = 150 × 100 ms = 15 s, the length of one test step.
    progress->setRange(0, ProgressTicks);
    progress->setValue(0);

    device = new QLabel(this);
    device->setObjectName("dialtoDevice");
    device->setGeometry(0, 0, 280, 310);
    device->setScaledContents(true);
    // Shows picture 1 until the device timer shows the reported position.
    device->setPixmap(GuidedDialog::Picture(DevicePicture(1)));
    arrow = new QLabel(this);
    arrow->setObjectName("dialtoArrow");
    arrow->setGeometry(0, 0, 280, 310);
    arrow->setScaledContents(true);
    arrow->hide();
    circle = new QLabel(this);
    circle->setObjectName("dialtoCircle");
    circle->setScaledContents(true);
    circle->setPixmap(GuidedDialog::Picture("DialtoCircleTarget.png"));
    circle->hide();

    auto* abort = new QPushButton(tr("Abort", "buttontext"), this);
    abort->setObjectName("abortButton");
    abort->setGeometry(378, 332, 174, 32);
    // Abort goes through reject, so it and any other rejection, such as Escape, reach Rejected
    // through the rejected signal.
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, &DialtoDeviceDialog::Rejected);
}

DialtoDeviceDialog::~DialtoDeviceDialog() = default;

void DialtoDeviceDialog::Rejected()
{
    rejected = true;
    GuidedDialog::PostToParent(this, GuidedDialog::StopRequestEvent);
}

int DialtoDeviceDialog::CalcDeviceImageIndex(int xActualPosition, bool xIsWhite)
{
    // The unsigned cast turns negatives into large values, so both -1 and 8 give NoPicture.
    if (unsigned(xActualPosition) > 7)
        return NoPicture;
    return xActualPosition + (xIsWhite ? 0 : 4);
}

int DialtoDeviceDialog::CalcArrowImageIndex(int xExpectedPosition, int xActualPosition)
{
    if (!IsPosition(xExpectedPosition) || !IsPosition(xActualPosition) || xExpectedPosition == xActualPosition)
        return NoArrow;
    // Positions run from 0 to 3, and below means the dial reports a lower number than expected.
    // For example, expected 2 with actual 3 gives arrow 3, and expected 2 with actual 1 gives
    // arrow 1.
    const bool below = xActualPosition < xExpectedPosition;
    // Position 0 can only be reached from above and position 3 only from below, so neither case
    // needs the direction.
    switch (xExpectedPosition) {
    case 0: return 5;
    case 1: return below ? 0 : 4;
    case 2: return below ? 1 : 3;
    default: return 2;
    }
}

void DialtoDeviceDialog::UpdateDeviceImage()
{
    if (wantedDevice == shownDevice)
        return;
    shownDevice = wantedDevice;
    // Indices out of range, NoPicture included, clear the picture instead of loading one.
    device->setPixmap(shownDevice >= 0 && shownDevice < 8 ? GuidedDialog::Picture(DevicePicture(shownDevice))
                                                          : QPixmap());
}

void DialtoDeviceDialog::UpdateArrowImage()
{
    if (wantedArrow == shownArrow)
        return;
    shownArrow = wantedArrow;
    if (shownArrow >= 0 && shownArrow < 6) {
        arrow->setPixmap(GuidedDialog::Picture(ArrowPicture(shownArrow)));
        arrow->show();
    } else {
        arrow->hide();
    }
}

void DialtoDeviceDialog::UpdateExpectedImage()
{
    if (expectedPosition == shownExpected)
        return;
    shownExpected = expectedPosition;
    if (IsPosition(shownExpected)) {
        // IsPosition keeps the index inside the four rects.
        circle->setGeometry(circleRects[size_t(shownExpected)]);
        circle->show();
        circle->raise();
    } else {
        circle->hide();
    }
}

void DialtoDeviceDialog::SetMessage(int messageNumber)
{
    message->setText(MessageText(messageNumber));
    // What the prompt asks, for anyone reading it without the language.
    message->setProperty("message", messageNumber);
}

void DialtoDeviceDialog::SetWantedDevice(int actualPosition)
{
    wantedDevice = CalcDeviceImageIndex(actualPosition, isWhite);
    // Only the device picture is wanted here; the circle and arrow are cleared.
    expectedPosition = -1;
    wantedArrow = -1;
}

void DialtoDeviceDialog::SetWanted(int expected, int actualPosition)
{
    wantedDevice = CalcDeviceImageIndex(actualPosition, isWhite);
    expectedPosition = expected;
    wantedArrow = CalcArrowImageIndex(expected, actualPosition);
    // The circle moves at once; the device picture and arrow wait for the device timer.
    UpdateExpectedImage();
}

void DialtoDeviceDialog::StartProgress()
{
    // Stopping first kills any running timer and resets the bar to 0, so a restart never leaves
    // two progress timers.
    StopProgress();
    progressTimer = startTimer(ProgressTickMs);
}

void DialtoDeviceDialog::StopProgress()
{
    if (progressTimer >= 0)
        killTimer(progressTimer);
    progressTimer = -1;
    progress->setValue(0);
}

void DialtoDeviceDialog::StartDeviceUpdates()
{
    StopDeviceUpdates();
    deviceTimer = startTimer(DeviceTickMs);
}

void DialtoDeviceDialog::StopDeviceUpdates()
{
    if (deviceTimer >= 0)
        killTimer(deviceTimer);
    deviceTimer = -1;
}

int DialtoDeviceDialog::Progress() const
{
    return progress->value();
}

void DialtoDeviceDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == progressTimer) {
        // Capped at ProgressTicks, so the bar stays full after 15 s until it is restarted.
        progress->setValue(qMin(progress->value() + 1, ProgressTicks));
    } else if (event->timerId() == deviceTimer) {
        UpdateExpectedImage();
        // A picture follows the dial only once it has rested for two ticks.
        if (wantedDevice == seenDevice) {
            UpdateDeviceImage();
            UpdateArrowImage();
        } else {
            // The first tick after a change only remembers it; a dial moved just before a tick is
            // drawn one tick (500 ms) later.
            seenDevice = wantedDevice;
        }
    } else {
        // Other timers go to the base class.
        QDialog::timerEvent(event);
    }
}

DialtoDeviceDialogUIHelper::~DialtoDeviceDialogUIHelper() = default;

DialtoDeviceDialog* DialtoDeviceDialogUIHelper::Dlg() const
{
    // Null when no dialog exists or when it is of another type.
    return qobject_cast<DialtoDeviceDialog*>(Dialog());
}

void DialtoDeviceDialogUIHelper::CreateDlg(QWidget* parent, QString winTitle, bool isWhite)
{
    BuildAndShow(winTitle, [&] { return new DialtoDeviceDialog(parent, isWhite); });
}

void DialtoDeviceDialogUIHelper::AdjustMessage(DialtoDeviceDialog::Msg message)
{
    // The enum is passed on as an int, the type SetMessage takes.
    Forward(&DialtoDeviceDialog::SetMessage, int(message));
}

void DialtoDeviceDialogUIHelper::AdjustDeviceImage(int xActualPosition)
{
    Forward(&DialtoDeviceDialog::SetWantedDevice, xActualPosition);
}

void DialtoDeviceDialogUIHelper::AdjustAllImages(int xExpectedPosition, int xActualPosition)
{
    Forward(&DialtoDeviceDialog::SetWanted, xExpectedPosition, xActualPosition);
}

void DialtoDeviceDialogUIHelper::StartProgressTimer()
{
    Forward(&DialtoDeviceDialog::StartProgress);
}

void DialtoDeviceDialogUIHelper::StopProgressTimer()
{
    Forward(&DialtoDeviceDialog::StopProgress);
}

void DialtoDeviceDialogUIHelper::StartDeviceUpdateTimer()
{
    Forward(&DialtoDeviceDialog::StartDeviceUpdates);
}

void DialtoDeviceDialogUIHelper::StopDeviceUpdateTimer()
{
    Forward(&DialtoDeviceDialog::StopDeviceUpdates);
}
