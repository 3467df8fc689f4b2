#pragma once

#include <QDialog>
#include <QString>

class QProgressBar;
class QTimerEvent;

// A dialog with a progress bar that fills over a known number of seconds:
// one step per tenth of a second of clock time (Kalvex::Clock), so that the
// bar is full when a worker's equally long clock wait ends, at any clock
// speed. The step dialog and the progress dialog are of this kind.
class TimedDialog : public QDialog
{
    Q_OBJECT

public slots:
    void SetWindowTitle(QString xTitle);
    // Seconds for the bar to fill.
    void SetProgressMaxValue(int xMax);
    int GetProgressMaxValue();
    // Stops a running fill, shows the bar at 0 of seconds × 10 and starts anew.
    void StartProgressTimer();
    // Stops the fill; the bar stays visible, rewound.
    void StopProgressTimer();
    void timerEvent(QTimerEvent* xEvent) override;

protected:
    explicit TimedDialog(QWidget* parent);
    // The bar to fill; set once by the derived dialog's constructor.
    void SetProgressBar(QProgressBar* bar) { progressBar = bar; }

private:
    void KillProgressTimer();

    QProgressBar* progressBar = nullptr;
    int timerId = -1;
    int progressMaxValue = 30;
};
