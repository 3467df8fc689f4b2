/*
 * Implements the automatic operator for Lumenos as a single object: when the screen shows a target
 * it hangs every open Lumeno there, and when the program chooses a calibration it lays a
 * dark-current-calibrating Lumeno on a plan surface after a reaction time. Both do nothing while
 * the hands are disabled.
 */
#include "LumenoHands.h"

#include "LumenoBench.h"
#include "ScreenProbe.h"
#include "SimulatedLumeno.h"
#include "ombrix/LumenoToolkit.h"

namespace Kalvex {
namespace Bench {

LumenoHands& LumenoHands::Instance()
{
    static LumenoHands* hands = new LumenoHands; // process-long, as the responder expects
    return *hands;
}

LumenoHands::LumenoHands() : ReactingHands(QStringLiteral("Lumeno hands"))
{
}

QStringList LumenoHands::ScreenTargets() const
{
    return ScreenProbe::EmissionTargets();
}

void LumenoHands::TargetSeen(const QPoint& global)
{
    if (!Enabled())
        return;
    for (const auto& lumeno : LumenoBench::Instance().Instruments()) {
        // Closed Lumenos are skipped, as are those already hanging at this very point, so repeated
        // sightings of the same target neither hang a Lumeno again nor log it again.
        if (!lumeno->IsOpen()
            || (lumeno->Placement() == LumenoPlacement::Screen && lumeno->ScreenPosition() == global))
            continue;
        lumeno->HangOnScreenAt(global);
        Did(QStringLiteral("hang %1 on the target on the screen").arg(lumeno->Id()));
    }
}

void LumenoHands::CalibrationChosen(const std::shared_ptr<SimulatedLumeno>& lumeno)
{
    // Supports is false for a closed Lumeno and for the second version, so only an open
    // first-version Lumeno that is not already covered gets laid down.
    if (!Enabled() || !lumeno->Supports(VRN_FUNCTION_DARK_CURRENT)
        || lumeno->Placement() == LumenoPlacement::Covered)
        return;
    // The laying is deferred through React; the placement is not re-checked when it runs.
    React([this, lumeno] {
        lumeno->Place(LumenoPlacement::Covered);
        Did(QStringLiteral("lay %1 on a plan surface").arg(lumeno->Id()));
    });
}

} // namespace Bench
} // namespace Kalvex
