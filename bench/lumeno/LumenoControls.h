#pragma once

#include "InstrumentControls.h"
#include "SimulatedLumeno.h"

namespace Kalvex {
namespace Bench {

// The panel row of one simulated Lumeno: where it is (loose, on a plan
// surface, hanging on the screen) and every fault.
InstrumentControls* LumenoControls(const std::shared_ptr<SimulatedLumeno>& lumeno, QWidget* parent);

} // namespace Bench
} // namespace Kalvex
