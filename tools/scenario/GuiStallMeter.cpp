#include "GuiStallMeter.h"

namespace Kalvex::Scenario {

GuiStallMeter::GuiStallMeter(QObject* parent) : QObject(parent)
{
    timer.setInterval(1);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &GuiStallMeter::Tick);
}

void GuiStallMeter::Start()
{
    clock.start();
    lastTickNs = 0;
    largestGapNs = 0;
    timer.start();
}

void GuiStallMeter::Stop()
{
    Tick();
    timer.stop();
}

void GuiStallMeter::Tick()
{
    const qint64 now = clock.nsecsElapsed();
    largestGapNs = qMax(largestGapNs, now - lastTickNs);
    lastTickNs = now;
}

} // namespace Kalvex::Scenario
