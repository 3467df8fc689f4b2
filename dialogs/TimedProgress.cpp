#include "TimedProgress.h"

#include "Clock.h"

#include <QObject>
#include <QProgressBar>
#include <QtGlobal>

TimedProgress::TimedProgress(QObject* timerOwner, QProgressBar* bar) : owner(timerOwner), bar(bar)
{
}

void TimedProgress::KillTimer()
{
    if (timerId != -1)
        owner->killTimer(timerId);
    timerId = -1;
}

void TimedProgress::Start()
{
    KillTimer();
    bar->reset();
    bar->setVisible(true);
    bar->reset();
    bar->setRange(0, maxValue * 10);
    // reset() leaves the bar one below its minimum; starting at 0 makes it
    // full after exactly seconds × 10 ticks.
    bar->setValue(0);
    timerId = owner->startTimer(int(qMin<qint64>(Kalvex::Clock::ToRealMs(100), INT_MAX)));
}

void TimedProgress::Stop()
{
    KillTimer();
    bar->reset();
}

bool TimedProgress::Tick(int id)
{
    if (id != timerId || timerId == -1)
        return false;
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
    // A full bar changes no more; an idle timer would only wake the GUI.
    if (bar->value() >= bar->maximum())
        KillTimer();
    return true;
}
