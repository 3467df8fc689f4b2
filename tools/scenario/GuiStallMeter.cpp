/*
 * A precise 1 ms timer drives Tick, which measures the time since the previous tick on one shared
 * elapsed clock and keeps the largest gap. Start resets the clock and counters before the timer
 * runs, and Stop takes a last reading before halting it. When tracing is on, the event filter
 * records each event delivered to objects on this thread between ticks. Once a gap reaches the
 * threshold, Tick prints the recorded events that held the thread for 1 ms or more.
 */
#include "GuiStallMeter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <cstdio>

namespace Kalvex::Scenario {

GuiStallMeter::GuiStallMeter(QObject* parent) : QObject(parent)
{
    timer.setInterval(1);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &GuiStallMeter::Tick);
    bool given = false;
    // If the variable is unset or not a number, given stays false and tracing stays off; a value
    // of 0 gives a threshold of 0, so every gap is told.
    const int traceMs = qEnvironmentVariableIntValue("KALVEX_STALL_TRACE", &given);
    if (given)
        traceFromNs = qint64(traceMs) * 1000000;
}

void GuiStallMeter::Start()
{
    clock.start();
    lastTickNs = 0;
    largestGapNs = 0;
    timer.start();
    if (traceFromNs >= 0)
        QCoreApplication::instance()->installEventFilter(this);
}

void GuiStallMeter::Stop()
{
    // The last tick measures the time since the previous one, so a stall still running at Stop
    // counts toward the largest gap.
    Tick();
    timer.stop();
    if (traceFromNs >= 0)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool GuiStallMeter::eventFilter(QObject* watched, QEvent* event)
{
    // The timer's own events are left out, so the list holds only what ran between ticks;
    // returning false lets every event through.
    if (watched->thread() == thread() && watched != &timer)
        deliveries.push_back({clock.nsecsElapsed(), QString("%1 %2 \"%3\"")
                                                        .arg(int(event->type()))
                                                        .arg(watched->metaObject()->className(), watched->objectName())});
    return false;
}

void GuiStallMeter::Tick()
{
    const qint64 now = clock.nsecsElapsed();
    const qint64 gap = now - lastTickNs;
    largestGapNs = qMax(largestGapNs, gap);
    // The first tick after Start is not told. Example: with a threshold of 50 ms, a tick at 180 ms
    // after one at 100 ms gives an 80 ms gap, which is printed.
    if (traceFromNs >= 0 && gap >= traceFromNs && lastTickNs > 0) {
        // Each event's share: until the next one began (or this tick).
        std::fprintf(stderr, "stall of %.1f ms at %.1f ms, events of 1 ms or more:\n", double(gap) / 1e6,
                     double(lastTickNs) / 1e6);
        for (size_t i = 0; i < deliveries.size(); ++i) {
            // Example: events begun at 100.2 and 130.0 ms, with this tick at 180 ms, are given
            // 29.8 ms and 50.0 ms.
            const qint64 end = i + 1 < deliveries.size() ? deliveries[i + 1].ns : now;
            if (end - deliveries[i].ns >= 1000000)
                std::fprintf(stderr, "  %.1f ms: event %s\n", double(end - deliveries[i].ns) / 1e6,
                             qPrintable(deliveries[i].what));
        }
    }
    deliveries.clear();
    lastTickNs = now;
}

} // namespace Kalvex::Scenario
