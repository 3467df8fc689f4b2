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

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Kalvex {
namespace Bench {

class LumenoBench : public QObject
{
    Q_OBJECT

public:
    static LumenoBench& Instance();

    // The instrument with this bench id; null for none or another kind.
    std::shared_ptr<SimulatedLumeno> Instrument(const QString& benchId) const { return roster.Find(benchId); }
    // Every Lumeno on the bench, present or not, in bench order.
    std::vector<std::shared_ptr<SimulatedLumeno>> Instruments() const { return roster.All(); }
    // The first present one with these USB ids, in bus order (the toolkit
    // opens the first instrument of the product it was told).
    std::shared_ptr<SimulatedLumeno> FirstPresent(int vendorId, int productId) const;

signals:
    // An instrument came or went, or its state changed (any thread).
    void InstrumentsChanged();

private:
    LumenoBench();

    BenchRoster<SimulatedLumeno> roster;
};

} // namespace Bench
} // namespace Kalvex
