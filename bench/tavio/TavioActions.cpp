// What tools do to the bench's Tavios by name: the fault switches and the
// person's actions at the instrument.
#include "InstrumentActions.h"
#include "TavioBench.h"

#include <QHash>

namespace Kalvex {
namespace Bench {

namespace {

bool Act(const std::shared_ptr<SimulatedTavio>& tavio, const OperatorAction& action)
{
    static const QHash<QString, TavioPlacement> placements{{"placeOnTile", TavioPlacement::WhiteTile},
                                                           {"takeOffTile", TavioPlacement::InHand},
                                                           {"placeOnWhiteReference", TavioPlacement::GantroWhiteReference},
                                                           {"hangOnScreen", TavioPlacement::Screen},
                                                           {"takeOffScreen", TavioPlacement::InHand}};
    if (placements.contains(action.verb))
        tavio->Place(placements.value(action.verb));
    else if (action.verb == "press")
        tavio->PressButton();
    else if (action.verb == "slide")
        tavio->SlideAlongRuler(action.amount, action.durationMs);
    else
        return false;
    return true;
}

const bool registered = RegisterFamilyActions<TavioBench>(TavioFaults(), Act);

} // namespace

} // namespace Bench
} // namespace Kalvex
