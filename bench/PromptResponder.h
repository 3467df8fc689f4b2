#pragma once

#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <map>

class QAbstractButton;
class QDialog;
class QMessageBox;
class QWidget;

namespace Kalvex {
namespace Bench {

// The automatic operator's eyes and mouse on the screen. It watches the
// application for modal dialogs and message boxes and, a reaction time
// after one appears or one of its buttons becomes usable, presses what a
// person going along with the program would press: a message box's default
// button, else its accepting one; in other dialogs the default push button,
// else a visible, enabled control named "continue" (never one that reads
// like abort, cancel or close). It knows nothing of the
// program's classes, only Qt's. A question that offers a way out is answered
// with its default at most MaxDefaultAnswers times when the operator's
// retries are on (so that a failing test is repeated, but not for ever), and
// with its way out at once when they are off. It never clicks while the
// hands of an enabled family's operator are busy with an instrument, and
// where the program shows a measurement target on the screen the hands hang
// their instrument there first (see OperatorHands, which starts and stops
// it). Lives on the GUI thread.
class PromptResponder : public QObject
{
    Q_OBJECT

public:
    // With retries on; none without.
    static constexpr int MaxDefaultAnswers = 2;
    // Real milliseconds it takes at least to answer.
    static constexpr qint64 MinimumReactionRealMs = 20;

    explicit PromptResponder(QObject* parent);
    ~PromptResponder() override;

    // The hands became settled: dialogs put off until then are answered.
    void LookAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Consider(QDialog* dialog);
    void Answer(QPointer<QDialog> dialog);
    QAbstractButton* ChooseInMessageBox(QMessageBox* box);
    QWidget* ChooseInDialog(QDialog* dialog) const;
    static void Click(QWidget* control);

    QList<QPointer<QDialog>> considering; // an answer is scheduled
    QList<QPointer<QDialog>> puttingOff; // waiting for the hands to settle
    std::map<QString, int> defaultAnswers; // by question text
};

} // namespace Bench
} // namespace Kalvex
