#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace Kalvex::Scenario {

// Measures how long the GUI thread was ever unable to process events: the
// largest gap between two ticks of a 1 ms timer.
class GuiStallMeter : public QObject
{
    Q_OBJECT

public:
    explicit GuiStallMeter(QObject* parent = nullptr);

    void Start();
    void Stop();
    qint64 LargestGapMs() const { return largestGapNs / 1000000; }
    double LargestGapMsExact() const { return double(largestGapNs) / 1e6; }

private:
    void Tick();

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastTickNs = 0;
    qint64 largestGapNs = 0;
};

} // namespace Kalvex::Scenario
