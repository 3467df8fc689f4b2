#pragma once

// The bench's Tavio instruments for tests and tools.
//
//   using namespace Kalvex::Bench;
//   auto tavio = TavioBench::Instance().Instrument("tavio");
//   tavio->SetFault(TavioFault::UsbPower, true);
//   tavio->Place(TavioPlacement::Screen);
//   tavio->PressButton();
//   tavio->SlideAlongRuler(0.4);
//   TavioBench::Instance().Operator().SetEnabled(true);
//
// Every Tavio and Vistro on the virtual bus (VirtualBus) has one
// SimulatedTavio, created when the bench first sees it and kept while it is
// on the bus; plugging, unplugging and mounting stay the bus's business.

#include "TavioHands.h"
#include "BenchRoster.h"
#include "SimulatedTavio.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Kalvex {
namespace Bench {

// Device events go to the stand-in library by bench id: presence changes as
// 17 (attached) and 18 (disconnected), the rest come from the instruments.
class TavioBench : public QObject,
                   public FamilyBench<SimulatedTavio, TavioBench>,
                   public FamilyEvents<uint32_t>,
                   public FamilyOperator<TavioHands>
{
public:
    // The Tavios and Vistros present on the bus now.
    std::vector<std::shared_ptr<SimulatedTavio>> PresentInstruments() const;

private:
    friend FamilyBench;
    TavioBench();
};

} // namespace Bench
} // namespace Kalvex
