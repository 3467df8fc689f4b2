// What tools do to the bench's Gantro tables by name: the fault switches,
// the table's mains, and the automatic operator's hands at the tables.
#include "GantroBench.h"
#include "GantroHands.h"
#include "InstrumentActions.h"

namespace Kalvex {
namespace Bench {

namespace {

bool Act(const std::shared_ptr<SimulatedGantro>& table, const OperatorAction& action)
{
    if (action.verb == "powerOff")
        return GantroBench::Instance().SetPower(table->Id(), false);
    if (action.verb == "powerOn")
        return GantroBench::Instance().SetPower(table->Id(), true);
    return false;
}

const bool registered = RegisterFamilyActions<GantroBench, GantroHands>(GantroFaults(), Act);

} // namespace

} // namespace Bench
} // namespace Kalvex
