/*
 * A modal emission-measurement dialog that tells the person where to put an instrument on the
 * screen and shows the patch to be measured. The device type picks one row of a fixed placement
 * table: patch geometry, pictures and instruction text, with an empty fallback row for unlisted
 * types. AdjustColor switches the patch between a plain colour fill and the target picture and
 * paints it at once. The Continue button and the Enter key both run the continue handler, while
 * rejecting the dialog marks it rejected and posts a stop request to its parent.
 */
#include "EmissionDialog.h"

#include "DialogsLog.h"
#include "GuidedDialog.h"
#include "OmBitmapButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The size of the background picture, for as long as it is missing.
constexpr QSize FallbackSize(720, 570);

// Marked only for extraction; Translated looks them up at run time in the same "EmissionDialog"
// context.
const char* const TavioText =
    QT_TRANSLATE_NOOP("EmissionDialog", "Please place your Tavio instrument on the screen for emission measurements.");
const char* const DialtoText = QT_TRANSLATE_NOOP(
    "EmissionDialog",
    "Please prepare your Dialto for emission measurement. Make sure that:\n"
    "- the instrument is in its protective case\n"
    "- the sliding door is open\n"
    "- the instrument is hanging on the monitor\n"
    "- the dial is in the down position.\n\n"
    "Click below to continue the test.");
const char* const LumenoText =
    QT_TRANSLATE_NOOP("EmissionDialog", "Please place your Lumeno instrument on the screen for emission measurements.");

// What each kind of instrument shows: where it sits on the screen and how it
// is to be placed there.
struct Placement
{
    EmissionDialog::DeviceType type;
    const char* devicePicture;
    const char* targetPicture;
    QRect patch;
    const char* instruction;
};

// Shared by both Tavio rows, the Lumeno2 row and the fallback; the Dialto rows use a taller,
// narrower patch.
constexpr QRect TavioPatch(112, 161, 276, 276);
// Searched linearly; the first row with a matching type wins.
const Placement Placements[] = {
    {EmissionDialog::TavioAD, "TavioADMonitor.png", "TavioEmissionMeasureTarget.png", TavioPatch, TavioText},
    {EmissionDialog::TavioE, "TavioEMonitor.png", "TavioEmissionMeasureTarget.png", TavioPatch, TavioText},
    {EmissionDialog::DialtoWhite, "DialtoWhiteMonitor.png", "DialtoEmissionMeasureTarget.png",
     QRect(160, 135, 180, 335), DialtoText},
    {EmissionDialog::DialtoBlack, "DialtoBlackMonitor.png", "DialtoEmissionMeasureTarget.png",
     QRect(160, 135, 180, 335), DialtoText},
    {EmissionDialog::Lumeno2, "Lumeno2Monitor.png", "TavioEmissionMeasureTarget.png", TavioPatch, LumenoText},
};

// Nothing sensible to show for an unknown kind: pictures and text stay
// empty, the patch sits where most instruments have it.
const Placement Unknown{EmissionDialog::DeviceType(0), "", "", TavioPatch, ""};

// Returns a reference to static storage, so callers can compare its address with Unknown to tell a
// miss, as the constructor does.
const Placement& PlacementFor(EmissionDialog::DeviceType type)
{
    for (const Placement& placement : Placements) {
        if (placement.type == type)
            return placement;
    }
    return Unknown;
}

// An empty text, as in the fallback row, becomes an empty string without a translation lookup; the
// same holds for PictureOrNothing with pictures.
QString Translated(const char* text)
{
    return *text ? QCoreApplication::translate("EmissionDialog", text) : QString();
}

QPixmap PictureOrNothing(const char* name)
{
    return *name ? GuidedDialog::Picture(name) : QPixmap();
}

} // namespace

EmissionDialog::EmissionDialog(QWidget* parent, DeviceType deviceType)
    : QDialog(parent),
      deviceType(deviceType)
{
    const Placement& placement = PlacementFor(deviceType);
    // Only warns; the dialog is still built, with empty pictures and text.
    if (&placement == &Unknown)
        qCWarning(lcDialogs) << "emission dialog for unknown device type" << int(deviceType);

    setWindowFlags(Qt::Sheet);
    setWindowOpacity(1.0);
    // Blocks the whole application, not only the main window, while the
    // screen is being measured.
    setWindowModality(Qt::ApplicationModal);

    GuidedDialog::AddBackground(this, "EmissionMeasure.png", FallbackSize);
    const QPalette instructionPalette = GuidedDialog::InstructionPalette(palette());

    patch = new QLabel(this);
    patch->setObjectName("patch");
    patch->setGeometry(placement.patch);
    patch->clear();

    devicePicture = new QLabel(this);
    devicePicture->setObjectName("devicePicture");
    // Fixed positions inside the 720 by 570 background, to the right of the patch.
    devicePicture->setGeometry(523, 40, 175, 200);
    devicePicture->setPixmap(PictureOrNothing(placement.devicePicture));
    devicePicture->setAlignment(Qt::AlignCenter);

    instructionText = new QLabel(this);
    instructionText->setObjectName("instructionText");
    instructionText->setGeometry(519, 260, 185, 242);
    instructionText->setPalette(instructionPalette);
    instructionText->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    instructionText->setWordWrap(true);
    instructionText->setText(Translated(placement.instruction));

    continueButton = new OmBitmapButton(this, "buttonContinue", "buttonStart");
    continueButton->setGeometry(591, 525, 39, 27);

    // An invalid colour shows the target picture, so a new dialog starts with the picture and no
    // fill.
    AdjustColor(QColor());

    connect(continueButton, &OmBitmapButton::clicked, this, &EmissionDialog::Continue);
    // Escape or closing the window rejects the dialog, which reaches Rejected.
    connect(this, &QDialog::rejected, this, &EmissionDialog::Rejected);
}

EmissionDialog::~EmissionDialog() = default;

// A valid colour clears any pixmap and fills the patch with it through the Window role; an invalid
// one shows the type's target picture and turns the fill off.
void EmissionDialog::AdjustColor(const QColor& xColor)
{
    color = xColor;
    if (color.isValid()) {
        patch->clear();
        QPalette patchPalette = patch->palette();
        patchPalette.setColor(QPalette::All, QPalette::Window, color);
        patch->setPalette(patchPalette);
        patch->setAutoFillBackground(true);
    } else {
        patch->setPixmap(PictureOrNothing(PlacementFor(deviceType).targetPicture));
        patch->setAutoFillBackground(false);
    }
    // Painted and flushed now, not at the next turn of the event loop: the
    // worker measures as soon as the blocking call returns.
    patch->repaint(patch->contentsRect());
}

void EmissionDialog::SetVisibleContinueButton(bool xVisible)
{
    continueButton->setVisible(xVisible);
}

void EmissionDialog::keyPressEvent(QKeyEvent* event)
{
    // Continue runs first and the base handler still gets the key afterwards, so QDialog's own
    // Enter handling is kept.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Continue();
    QDialog::keyPressEvent(event);
}

void EmissionDialog::Rejected()
{
    // Set before the stop request is posted, so the dialog is already marked when the parent
    // handles it.
    rejected = true;
    GuidedDialog::PostToParent(this, GuidedDialog::StopRequestEvent);
}

void EmissionDialog::Continue()
{
    // Without a handler, Continue does nothing.
    if (continueHandler)
        continueHandler();
}
