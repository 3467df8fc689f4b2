#pragma once

// The bench's Dialto instruments for tests and tools.
//
//   using namespace Kalvex::Bench;
//   auto dialto = DialtoBench::Instance().Instrument("dialto");
//   dialto->SetFault(DialtoFault::WrongDial, true);
//   dialto->TurnTo(DialPosition::Projector);
//   dialto->Click();
//   DialtoBench::Instance().Operator().SetEnabled(true);
//
// Every Dialto on the virtual bus has one SimulatedDialto, created when the
// bench first sees it; the revision "B" (or "black") makes a black edition.
// Plugging and unplugging stay the bus's business; this follows them and
// reports them as the library's attached and disconnected events.

#include "BenchRoster.h"
#include "SimulatedDialto.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Kalvex {
namespace Bench {

class BenchScheduler;
class DialtoHands;

class DialtoBench : public QObject
{
    Q_OBJECT

public:
    static DialtoBench& Instance();
    ~DialtoBench() override;

    std::shared_ptr<SimulatedDialto> Instrument(const QString& benchId) const { return roster.Find(benchId); }
    std::vector<std::shared_ptr<SimulatedDialto>> Instruments() const { return roster.All(); }
    // The instrument the library drives: the first Dialto present on the bus.
    std::shared_ptr<SimulatedDialto> Connected() const;
    bool IsPresent(const QString& benchId) const { return roster.IsPresent(benchId); }

    DialtoHands& Operator() { return *automaticOperator; }
    BenchScheduler& Actions() { return *actions; }

    // Where events go (the stand-in library): the instrument's serial number and the event.
    using EventSink = std::function<void(const QString& serial, int event)>;
    void SetEventSink(EventSink sink) { events.Set(std::move(sink)); }

    // Pulls the instrument's cable (on the bench's action thread).
    void PullCable(const QString& benchId);
    // A person's press: the button goes down now and comes up
    // SimulatedDialto::PressMs of clock time later (on the action thread),
    // so the library reports it held, not as a click already past.
    void Press(const std::shared_ptr<SimulatedDialto>& dialto);

signals:
    void InstrumentsChanged();

private:
    DialtoBench();

    std::unique_ptr<BenchScheduler> actions;
    std::unique_ptr<DialtoHands> automaticOperator;
    EventRelay<const QString&, int> events;
    BenchRoster<SimulatedDialto> roster;
};

} // namespace Bench
} // namespace Kalvex
