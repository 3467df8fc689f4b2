/*
 * Builds the bench panel's row for one simulated Lumeno, with a placement choice and its fault
 * switches, and registers that builder for the Lumeno device type when the program loads.
 */
#include "LumenoControls.h"

#include "DeviceTypes.h"
#include "LumenoBench.h"

namespace Kalvex {
namespace Bench {

InstrumentControls* LumenoControls(const std::shared_ptr<SimulatedLumeno>& lumeno, QWidget* parent)
{
    auto* row = new InstrumentControls(lumeno, QStringLiteral("lumeno"), parent);
    // The choice reads Placement() to show the current state and sets it through Place; choosing
    // the screen hangs the Lumeno where ScreenProbe says to.
    row->AddChoice("Place", InstrumentControls::tr("Place:"),
                   {{InstrumentControls::tr("loose in the room"), int(LumenoPlacement::Loose)},
                    {InstrumentControls::tr("on a plan surface (covered)"), int(LumenoPlacement::Covered)},
                    {InstrumentControls::tr("hanging on the screen"), int(LumenoPlacement::Screen)}},
                   [lumeno] { return int(lumeno->Placement()); },
                   [lumeno](int where) { lumeno->Place(LumenoPlacement(where)); });
    // Four switches, as many as LumenoFaults lists.
    row->AddFaultSwitches(4);
    return row;
}

namespace {

// The static initialiser performs the registration before main runs; the bool itself is never
// read.
const bool registered = RegisterInstrumentControls<LumenoBench>({DeviceTypes::Lumeno}, LumenoControls);

} // namespace

} // namespace Bench
} // namespace Kalvex
