#include "PromptResponder.h"

#include "BenchLog.h"
#include "Clock.h"
#include "OperatorHands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace Kalvex {
namespace Bench {

namespace {

bool Usable(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

// Pressing Enter may click a focused Abort button; a person going along
// with the program would not.
bool Declines(const QWidget* control)
{
    static const QRegularExpression words(QStringLiteral("abort|cancel|stop|close|reject"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return control->objectName().contains(words) || (button && button->text().contains(words));
}

QString Label(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return button->text().remove(QLatin1Char('&'));
    return control->objectName();
}

} // namespace

PromptResponder::PromptResponder(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    // Dialogs already on the screen are answered too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            Consider(dialog);
    }
}

PromptResponder::~PromptResponder()
{
    // Gone already when the application itself deletes its children.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void PromptResponder::LookAgain()
{
    const QList<QPointer<QDialog>> waiting = std::exchange(puttingOff, {});
    for (const QPointer<QDialog>& dialog : waiting) {
        if (dialog)
            Consider(dialog);
    }
}

bool PromptResponder::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog appearing, or a control in it appearing or becoming enabled.
    if (event->type() == QEvent::Show || event->type() == QEvent::EnabledChange) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget->window()))
                Consider(dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}

void PromptResponder::Consider(QDialog* dialog)
{
    considering.removeAll(nullptr);
    if (considering.contains(dialog))
        return;
    QPointer<QDialog> guarded(dialog);
    considering.append(guarded);
    // Even on a fast clock the mouse comes a moment after the dialog, so an
    // answer a test gives at once to a dialog it watches always comes first.
    const qint64 reactionMs = qMax<qint64>(MinimumReactionRealMs, Clock::ToRealMs(EnabledHands::ReactionTime()));
    QTimer::singleShot(int(reactionMs), this, [this, guarded] {
        considering.removeAll(guarded);
        Answer(guarded);
    });
}

void PromptResponder::Answer(QPointer<QDialog> dialog)
{
    if (!dialog || !dialog->isVisible() || (!dialog->isModal() && dialog->windowModality() == Qt::NonModal))
        return;
    if (!EnabledHands::Settled()) {
        // Hands first, then the mouse: come back when the instrument is placed.
        if (!puttingOff.contains(dialog))
            puttingOff.append(dialog);
        return;
    }
    // A target on the screen: the instrument goes there before anything
    // is clicked, as a person reads "place it on the screen" and does it.
    EnabledHands::ShowTargets();
    QWidget* control = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(dialog.data()))
        control = ChooseInMessageBox(box);
    else
        control = ChooseInDialog(dialog);
    if (!control)
        return;
    qCInfo(lcBench).noquote() << "operator: answers" << ("'" + dialog->windowTitle() + "'") << "with"
                              << ("'" + Label(control) + "'");
    Click(control);
}

QAbstractButton* PromptResponder::ChooseInMessageBox(QMessageBox* box)
{
    QAbstractButton* accept = box->defaultButton();
    QAbstractButton* decline = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        const QMessageBox::ButtonRole role = box->buttonRole(button);
        if (!accept && (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole))
            accept = button;
        if (button != accept && (role == QMessageBox::NoRole || role == QMessageBox::RejectRole))
            decline = button;
    }
    if (!accept)
        accept = box->escapeButton();
    const int defaults = EnabledHands::Retries() ? MaxDefaultAnswers : 0;
    if (decline && ++defaultAnswers[box->text()] > defaults)
        return decline;
    return accept;
}

QWidget* PromptResponder::ChooseInDialog(QDialog* dialog) const
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault() && Usable(button) && !Declines(button))
            return button;
    }
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (control->objectName().contains(QLatin1String("continue"), Qt::CaseInsensitive) && Usable(control)
            && !Declines(control))
            return control;
    }
    return nullptr;
}

void PromptResponder::Click(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        return;
    }
    // A control drawn by the program itself: press and release the mouse on it.
    const QPointF centre = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

} // namespace Bench
} // namespace Kalvex
