#include "LumenoHands.h"

#include "LumenoBench.h"
#include "LumenoLog.h"
#include "SimulatedLumeno.h"
#include "ombrix/LumenoToolkit.h"

namespace Kalvex {
namespace Bench {

LumenoHands& LumenoHands::Instance()
{
    static LumenoHands* hands = new LumenoHands; // process-long, as the responder expects
    return *hands;
}

LumenoHands::LumenoHands() : ReactingHands("Lumeno hands")
{
}

void LumenoHands::OnEnabledChanged(bool on)
{
    qCInfo(lcLumeno) << "operator's hands on the Lumenos" << (on ? "on" : "off");
}

QStringList LumenoHands::ScreenTargets() const
{
    return SimulatedLumeno::ScreenTargets();
}

void LumenoHands::TargetSeen(const QPoint& global)
{
    if (!Enabled())
        return;
    for (const auto& lumeno : LumenoBench::Instance().Instruments()) {
        if (!lumeno->IsOpen()
            || (lumeno->Placement() == LumenoPlacement::Screen && lumeno->ScreenPosition() == global))
            continue;
        qCInfo(lcLumeno).noquote() << "operator: hang" << lumeno->Id() << "on the target on the screen";
        lumeno->HangOnScreenAt(global);
    }
}

void LumenoHands::CalibrationChosen(const std::shared_ptr<SimulatedLumeno>& lumeno)
{
    if (!Enabled() || !lumeno->Supports(VRN_FUNCTION_DARK_CURRENT)
        || lumeno->Placement() == LumenoPlacement::Covered)
        return;
    React([lumeno] {
        qCInfo(lcLumeno).noquote() << "operator: lay" << lumeno->Id() << "on a plan surface";
        lumeno->Place(LumenoPlacement::Covered);
    });
}

} // namespace Bench
} // namespace Kalvex
