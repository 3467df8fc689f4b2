#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

namespace Kalvex::Scenario {

// Measures how long the GUI thread was ever unable to process events: the
// largest gap between two ticks of a 1 ms timer. With the environment
// variable KALVEX_STALL_TRACE=<ms>, every gap of at least that many ms is
// told on stderr with the events the GUI thread began to handle in it (the
// first of them is what held it up).
class GuiStallMeter : public QObject
{
    Q_OBJECT

public:
    explicit GuiStallMeter(QObject* parent = nullptr);

    void Start();
    void Stop();
    qint64 LargestGapMs() const { return largestGapNs / 1000000; }
    double LargestGapMsExact() const { return double(largestGapNs) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();

    struct Delivery
    {
        qint64 ns;
        QString what;
    };

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastTickNs = 0;
    qint64 largestGapNs = 0;
    qint64 traceFromNs = -1; //!< Tell gaps of at least this; -1: no trace.
    std::deque<Delivery> deliveries; //!< Since the last tick, while tracing.
};

} // namespace Kalvex::Scenario
