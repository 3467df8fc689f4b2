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
#include "DialtoHands.h"
#include "SimulatedDialto.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Kalvex {
namespace Bench {

// Events go to the stand-in library by the instrument's serial number.
class DialtoBench : public QObject,
                    public FamilyBench<SimulatedDialto, DialtoBench>,
                    public FamilyEvents<int>,
                    public FamilyOperator<DialtoHands>
{
public:
    // The instrument the library drives: the first Dialto present on the bus.
    std::shared_ptr<SimulatedDialto> Connected() const;

    // Pulls the instrument's cable (on the bench's action thread).
    void PullCable(const QString& benchId);
    // A person's press: the button goes down now and comes up
    // SimulatedDialto::PressMs of clock time later (on the action thread),
    // so the library reports it held, not as a click already past.
    void Press(const std::shared_ptr<SimulatedDialto>& dialto);

private:
    friend FamilyBench;
    DialtoBench();
};

} // namespace Bench
} // namespace Kalvex
