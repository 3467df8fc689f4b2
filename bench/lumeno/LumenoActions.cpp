// What the scenario player can do to the bench's Lumenos: their fault
// switches, the person's verbs and the automatic operator's hands.

#include "InstrumentActions.h"
#include "LumenoBench.h"
#include "LumenoHands.h"

namespace Kalvex {
namespace Bench {

namespace {

bool Act(const std::shared_ptr<SimulatedLumeno>& lumeno, const OperatorAction& action)
{
    if (action.verb == QLatin1String("hangOnScreen")) {
        // Where a person hangs it: on the target the program shows.
        lumeno->HangOnScreen();
    } else if (action.verb == QLatin1String("takeOffScreen") || action.verb == QLatin1String("uncover")) {
        lumeno->Place(LumenoPlacement::Loose);
    } else if (action.verb == QLatin1String("cover")) {
        lumeno->Place(LumenoPlacement::Covered);
    } else {
        return false;
    }
    return true;
}

const bool registered = RegisterFamilyActions<LumenoBench, LumenoHands>(LumenoFaults(), Act);

} // namespace

} // namespace Bench
} // namespace Kalvex
