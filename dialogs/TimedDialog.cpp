#include "TimedDialog.h"

#include "Clock.h"

#include <QProgressBar>
#include <QTimerEvent>
#include <QtGlobal>

TimedDialog::TimedDialog(QWidget* parent) : QDialog(parent)
{
}

void TimedDialog::SetWindowTitle(QString xTitle)
{
    setWindowTitle(xTitle);
}

void TimedDialog::SetProgressMaxValue(int xMax)
{
    progressMaxValue = xMax;
}

int TimedDialog::GetProgressMaxValue()
{
    return progressMaxValue;
}

void TimedDialog::KillProgressTimer()
{
    if (timerId != -1)
        killTimer(timerId);
    timerId = -1;
}

void TimedDialog::StartProgressTimer()
{
    KillProgressTimer();
    progressBar->reset();
    progressBar->setVisible(true);
    progressBar->reset();
    progressBar->setRange(0, progressMaxValue * 10);
    // reset() leaves the bar one below its minimum; starting at 0 makes it
    // full after exactly seconds × 10 ticks.
    progressBar->setValue(0);
    timerId = startTimer(int(qMin<qint64>(Kalvex::Clock::ToRealMs(100), INT_MAX)));
}

void TimedDialog::StopProgressTimer()
{
    KillProgressTimer();
    progressBar->reset();
}

void TimedDialog::timerEvent(QTimerEvent* xEvent)
{
    if (timerId == -1 || xEvent->timerId() != timerId) {
        QDialog::timerEvent(xEvent);
        return;
    }
    if (progressBar->value() < progressBar->maximum())
        progressBar->setValue(progressBar->value() + 1);
    // A full bar changes no more; an idle timer would only wake the GUI.
    if (progressBar->value() >= progressBar->maximum())
        KillProgressTimer();
}
