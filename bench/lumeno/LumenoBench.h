#pragma once

// The bench's Lumeno colorimeters for tests and tools.
//
//   using namespace Kalvex::Bench;
//   auto lumeno = LumenoBench::Instance().Instrument("lumeno");
//   lumeno->SetFault(LumenoFault::DriftingSensor, true);
//   lumeno->Place(LumenoPlacement::Covered);   // on a plan surface
//   lumeno->HangOnScreen();                    // on the target the program shows
//
// Every Lumeno on the virtual bus (VirtualBus) has one SimulatedLumeno,
// created when the bench first sees it and kept while it is on the bench;
// plugging and unplugging stay the bus's business.

#include "BenchRoster.h"
#include "SimulatedLumeno.h"

#include <QString>

namespace Kalvex {
namespace Bench {

class LumenoBench : public FamilyBench<SimulatedLumeno, LumenoBench>
{
public:
    // The first present one with these USB ids, in bus order (the toolkit
    // opens the first instrument of the product it was told).
    std::shared_ptr<SimulatedLumeno> FirstPresent(int vendorId, int productId) const;

private:
    friend FamilyBench;
    LumenoBench();
};

} // namespace Bench
} // namespace Kalvex
