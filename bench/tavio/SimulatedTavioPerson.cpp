// What a person does with a simulated Tavio: where it lies, the button
// pressed or held along the ruler, the cable.

#include "SimulatedTavio.h"

#include "BenchScheduler.h"
#include "Clock.h"
#include "GantroBench.h"
#include "TavioLog.h"
#include "VirtualBus.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace Kalvex {
namespace Bench {

// Screen and white reference placements go to their own methods, which find the position or the
// table's lightness. Any other placement is ignored when unchanged, and otherwise drops the frozen
// screen view.
void SimulatedTavio::Place(TavioPlacement where)
{
    if (where == TavioPlacement::Screen) {
        HangOnScreen(ScreenProbe::WhereToHang(ScreenProbe::EmissionTargets()));
        return;
    }
    if (where == TavioPlacement::GantroWhiteReference) {
        PlaceOnWhiteReference();
        return;
    }
    {
        QMutexLocker lock(&mutex);
        if (placement == where)
            return;
        placement = where;
        frozenView.reset();
    }
    qCDebug(lcTavio) << Id() << "placed" << int(where);
    Notify();
}

void SimulatedTavio::PlaceOnWhiteReference()
{
    // Read before the instrument's lock is taken: the table has its own.
    const auto table = GantroBench::Instance().TableBeside(Id());
    // Without a table beside it, the instrument ends up in hand.
    if (!table) {
        Place(TavioPlacement::InHand);
        return;
    }
    const Lab surface{table->WhiteReferenceLightness(), -0.6, 2.1};
    {
        QMutexLocker lock(&mutex);
        placement = TavioPlacement::GantroWhiteReference;
        whiteReference = surface;
        frozenView.reset();
    }
    qCDebug(lcTavio) << Id() << "placed on the white reference of" << table->Id() << "L*" << surface.l;
    Notify();
}

void SimulatedTavio::PressButton()
{
    StartStroke(0, ButtonPressMs);
}

// Distance is clamped to 0 to 2 m. A negative duration asks for out and back at SlideSpeed, at
// least as long as a button press: 0.5 m at 0.25 m/s gives 4000 ms.
void SimulatedTavio::SlideAlongRuler(double metres, qint64 durationMs)
{
    metres = std::clamp(metres, 0.0, 2.0);
    if (durationMs < 0)
        durationMs = qMax<qint64>(ButtonPressMs, std::llround(2.0 * metres / SlideSpeed * 1000.0));
    {
        QMutexLocker lock(&mutex);
        placement = TavioPlacement::Ruler;
    }
    StartStroke(metres, qMax<qint64>(1, durationMs));
}

// Refuses a second stroke while one is held. The button event goes out only when a session is
// open. The end is scheduled through a weak pointer, so a destroyed instrument ends nothing.
void SimulatedTavio::StartStroke(double distance, qint64 durationMs)
{
    quint64 number = 0;
    bool listening = false;
    {
        QMutexLocker lock(&mutex);
        if (!present)
            return;
        if (strokes.Held()) {
            qCInfo(lcTavio) << Id() << "button is already held; press ignored";
            return;
        }
        number = strokes.Start(distance, durationMs);
        listening = open;
    }
    qCDebug(lcTavio) << Id() << "button pressed, travel" << distance << "m in" << durationMs << "ms";
    if (listening)
        events(ULO_EVENT_BUTTON_PRESSED);
    std::weak_ptr<SimulatedTavio> self = weak_from_this();
    scheduler.Schedule(durationMs, [self, number] {
        if (auto tavio = self.lock())
            tavio->EndStroke(number);
    });
    Notify();
}

// Waking stateChanged lets a RulerPositions call waiting on this stroke go on.
void SimulatedTavio::EndStroke(quint64 number)
{
    {
        QMutexLocker lock(&mutex);
        strokes.End(number);
        stateChanged.wakeAll();
    }
    Notify();
}

bool SimulatedTavio::Unplug()
{
    return VirtualBus::Instance().Unplug(Id());
}

bool SimulatedTavio::Plug()
{
    return VirtualBus::Instance().Plug(Id());
}

} // namespace Bench
} // namespace Kalvex
