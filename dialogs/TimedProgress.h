#pragma once

class QObject;
class QProgressBar;

// Fills a progress bar over a number of seconds: one step per tenth of a
// second of clock time (Kalvex::Clock), so that the bar is full when a
// worker's equally long clock wait ends, at any clock speed. The owner's
// timerEvent hands every tick to Tick().
class TimedProgress
{
public:
    TimedProgress(QObject* timerOwner, QProgressBar* bar);

    void SetMaxValue(int seconds) { maxValue = seconds; }
    int MaxValue() const { return maxValue; }
    // Stops a running fill, shows the bar at 0 of seconds × 10 and starts anew.
    void Start();
    // Stops the fill; the bar stays visible, rewound.
    void Stop();
    // False when the tick belongs to another of the owner's timers.
    bool Tick(int timerId);
    // The running timer, -1 when none.
    int TimerId() const { return timerId; }

private:
    void KillTimer();

    QObject* owner;
    QProgressBar* bar;
    int timerId = -1;
    int maxValue = 30;
};
