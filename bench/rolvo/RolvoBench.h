#pragma once

// The bench's Rolvo chart readers for tests and tools.
//
//   using namespace Kalvex::Bench;
//   auto reader = RolvoBench::Instance().Reader("rolvo");
//   reader->InsertChart();
//   reader->SetFault(RolvoFault::CarriageStuck, true);
//   VirtualBus::Instance().Unplug("rolvo");
//
// Every Rolvo on the virtual bus has one SimulatedRolvo, created when the
// bench first sees it; plugging and unplugging stay the bus's business.

#include "BenchRoster.h"
#include "SimulatedRolvo.h"

#include <QString>

namespace Kalvex {
namespace Bench {

class RolvoBench : public FamilyBench<SimulatedRolvo, RolvoBench>
{
public:
    std::shared_ptr<SimulatedRolvo> Reader(const QString& benchId) const { return Instrument(benchId); }

private:
    friend FamilyBench;
    RolvoBench();
};

} // namespace Bench
} // namespace Kalvex
