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
#include <mutex>
#include <vector>

namespace Kalvex {
namespace Bench {

class BenchScheduler;

class TavioBench : public QObject
{
    Q_OBJECT

public:
    static TavioBench& Instance();
    ~TavioBench() override;

    // The instrument with this bench id; null for none or another kind.
    std::shared_ptr<SimulatedTavio> Instrument(const QString& benchId) const { return roster.Find(benchId); }
    // Every Tavio and Vistro on the bench, present or not, in bench order.
    std::vector<std::shared_ptr<SimulatedTavio>> Instruments() const { return roster.All(); }
    // Those present on the bus now.
    std::vector<std::shared_ptr<SimulatedTavio>> PresentInstruments() const;

    // The automatic operator (off unless KALVEX_BENCH_OPERATOR=1).
    TavioHands& Operator() { return *automaticOperator; }
    // Runs the person's timed actions.
    BenchScheduler& Actions() { return *actions; }

    // Where device events go: the stand-in library sets it. Presence changes
    // arrive as 17 (attached) and 18 (disconnected), the rest come from the
    // instruments.
    using EventSink = std::function<void(const QString& benchId, uint32_t event)>;
    void SetEventSink(EventSink sink) { events.Set(std::move(sink)); }

signals:
    // An instrument came or went, or its state changed (any thread).
    void InstrumentsChanged();

private:
    TavioBench();

    std::unique_ptr<BenchScheduler> actions;
    std::unique_ptr<TavioHands> automaticOperator;
    EventRelay<const QString&, uint32_t> events;
    BenchRoster<SimulatedTavio> roster;
};

} // namespace Bench
} // namespace Kalvex
