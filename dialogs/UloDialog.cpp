/*
 * Builds the step dialog by hand: five children at fixed positions over a background picture, with
 * the bar handed to TimedDialog for its timed fill. Abort, Escape and closing the window all end
 * in reject. Its rejected signal sets the flag, posts a stop request to the parent and emits
 * Event(0). Continue posts a notice and emits Event(1).
 */
#include "UloDialog.h"

#include "GuidedDialog.h"
#include "PictureCache.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The size of the background picture, for as long as it is missing.
constexpr QSize FallbackSize(700, 384);

// Names and places a new child in one expression, so each member can be built in the initialiser
// list in declaration order.
template <class Widget>
Widget* Place(Widget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, width, height);
    return widget;
}
} // namespace

UloDialog::UloDialog(QWidget* parent)
    : TimedDialog(parent),
      helpText(Place(new QLabel(this), "helpText", 320, 50, 360, 150)),
      helpImage(Place(new QLabel(this), "helpImage", 20, 20, 280, 310)),
      progressBar(Place(new QProgressBar(this), "progressBar", 320, 250, 360, 20)),
      abortButton(Place(new QPushButton(tr("Abort", "buttontext"), this), "abortButton", 510, 332, 170, 32)),
      continueButton(Place(new QPushButton(tr("Continue"), this), "continueButton", 320, 332, 170, 32))
{
    SetProgressBar(progressBar);
    // Children stack in creation order, so without lower() the background, made last, would cover
    // every widget.
    GuidedDialog::AddBackground(this, "SubWindowBackground.png", FallbackSize)->lower();

    helpText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    helpText->setWordWrap(true);
    helpText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    helpText->setPalette(GuidedDialog::InstructionPalette(helpText->palette()));
    // The fill takes the light base colour, not the window colour.
    helpText->setBackgroundRole(QPalette::Base);
    helpText->setAutoFillBackground(true);

    helpImage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Hidden until StartProgressTimer makes it visible.
    progressBar->hide();

    // Neither button is default or auto-default, so Enter presses neither.
    abortButton->setDefault(false);
    abortButton->setAutoDefault(false);
    continueButton->setDefault(false);
    continueButton->hide();

    setWindowFlags(Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    setWindowOpacity(1.0);

    connect(abortButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(continueButton, &QPushButton::clicked, this, &UloDialog::Continue);
    connect(this, &QDialog::rejected, this, &UloDialog::Rejected);
}

void UloDialog::SetHelpText(QString xText)
{
    helpText->setText(xText);
}

void UloDialog::SetHelpImage(QString xImageName)
{
    // Scales into the label's 280 × 310 set by Place; PictureCache keeps the scaled copy, so the
    // next dialog with the same picture does not decode it again.
    helpImage->setPixmap(PictureCache::Scaled(xImageName, helpImage->size()));
    // Which picture is shown stays readable from the widget, for tools that
    // read the screen as a person does.
    helpImage->setProperty("picture", xImageName);
}

void UloDialog::SetEnableContinueButton(bool xEnable)
{
    // Enabling or disabling always shows the button; after the constructor only
    // SetVisibleContinueButton hides it.
    continueButton->setVisible(true);
    continueButton->setEnabled(xEnable);
}

void UloDialog::SetVisibleContinueButton(bool xVisible)
{
    continueButton->setVisible(xVisible);
}

void UloDialog::Rejected()
{
    // Nothing resets the flag, so WasRejected stays true for the dialog's lifetime.
    rejected = true;
    GuidedDialog::PostToParent(this, GuidedDialog::StopRequestEvent);
    emit Event(0);
}

void UloDialog::Continue()
{
    GuidedDialog::PostToParent(this, GuidedDialog::ContinueNoticeEvent);
    emit Event(1);
}
