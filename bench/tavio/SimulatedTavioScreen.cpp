// A simulated Tavio on the screen: where it hangs and what the screen
// under its aperture shows.

#include "SimulatedTavio.h"

#include "TavioLog.h"

#include <QMutexLocker>

namespace Kalvex {
namespace Bench {

void SimulatedTavio::HangOnScreen(const QPoint& global)
{
    {
        QMutexLocker lock(&mutex);
        if (!HangAt(placement, screenPosition, global))
            return;
        frozenView.reset();
    }
    qCDebug(lcTavio) << Id() << "hangs on the screen at" << global;
    Notify();
}

std::optional<ScreenProbe::View> SimulatedTavio::LookAtScreen(QMutexLocker<QMutex>& lock)
{
    if (placement != TavioPlacement::Screen)
        return std::nullopt;
    // A frozen screen goes on showing what it showed the first time.
    if (Fault(TavioFault::FrozenScreen) && frozenView)
        return frozenView;
    const QPoint at = screenPosition;
    lock.unlock();
    const ScreenProbe::View view = ScreenProbe::Look(at);
    lock.relock();
    if (Fault(TavioFault::FrozenScreen) && !frozenView)
        frozenView = view;
    qCDebug(lcTavio) << Id() << "sees" << view.colour.name() << "at" << at << "in" << view.window;
    return view;
}

} // namespace Bench
} // namespace Kalvex
