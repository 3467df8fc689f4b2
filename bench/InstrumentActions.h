#pragma once

#include "HandsSwitch.h"
#include "SimulatedInstrument.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Kalvex {
namespace Bench {

// A physical action of the person at an instrument, by name, as tools such
// as the scenario player give it.
struct OperatorAction
{
    QString verb;           // e.g. "press", "turn", "placeOnTile"
    double amount = 0;      // "slide": metres; "turn": dial position
    qint64 durationMs = -1; // "slide": how long it takes (clock ms); < 0: the usual speed
    QString target;         // e.g. the table to mount on
};

// What tools can do to one family's simulated instruments, by bench id.
// Each family's bench module registers one from a static initialiser;
// plugging, unplugging and mounting stay the virtual bus's business.
class InstrumentActions
{
public:
    virtual ~InstrumentActions();

    // Whether the instrument with this bench id is one of this family's.
    virtual bool Knows(const QString& benchId) const = 0;
    // Its simulation, where the family is built on SimulatedInstrument; null otherwise.
    virtual std::shared_ptr<SimulatedInstrument> Instrument(const QString& benchId) const;
    // The names of the family's fault switches, as bench and scenario files give them.
    virtual QStringList FaultNames() const = 0;
    // The family's fault switches themselves, with what each makes a suite report.
    virtual const FaultSwitches& Switches() const = 0;
    // False for an unknown instrument or fault.
    virtual bool SetFault(const QString& benchId, const QString& fault, bool on) = 0;
    // False when the family's instruments have no such action.
    virtual bool Perform(const QString& benchId, const OperatorAction& action) = 0;
    // Switches the family's automatic operator on or off.
    virtual void SetAutomaticOperator(bool enabled) = 0;
};

void RegisterInstrumentActions(std::shared_ptr<InstrumentActions> actions);

// A family's actions: its instruments found by bench id on the family's
// bench (a FamilyBench), the fault switches by name from the family's table,
// the switch of its automatic operator, and its own verbs.
template <typename Bench>
class FamilyActions : public InstrumentActions
{
public:
    using Pointer = typename Bench::Pointer;
    // The bench and the hands are asked for only when used, so that
    // registering the actions sets up nothing of the bench.
    using Hands = std::function<HandsSwitch&()>;
    // One of the family's verbs; false for one it does not know.
    using Act = std::function<bool(const Pointer& instrument, const OperatorAction& action)>;

    FamilyActions(const FaultSwitches& faults, Hands hands, Act act)
        : faults(faults), hands(std::move(hands)), act(std::move(act))
    {
    }

    bool Knows(const QString& benchId) const override { return Find(benchId) != nullptr; }
    std::shared_ptr<SimulatedInstrument> Instrument(const QString& benchId) const override { return Find(benchId); }
    QStringList FaultNames() const override { return faults.Names(); }
    const FaultSwitches& Switches() const override { return faults; }
    bool SetFault(const QString& benchId, const QString& fault, bool on) override
    {
        const Pointer instrument = Find(benchId);
        return instrument && instrument->SetFaultNamed(fault, on);
    }
    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        const Pointer instrument = Find(benchId);
        return instrument && act(instrument, action);
    }
    void SetAutomaticOperator(bool enabled) override { hands().SetEnabled(enabled); }

private:
    static Pointer Find(const QString& benchId) { return Bench::Instance().Instrument(benchId); }

    const FaultSwitches& faults;
    const Hands hands;
    const Act act;
};

// Registers a family's actions, from a static initialiser. The automatic
// operator is the bench's (FamilyOperator), or Hands of their own, which
// exist from the start so that the responder knows them:
//   const bool registered = RegisterFamilyActions<TavioBench>(TavioFaults(), Act);
//   const bool registered = RegisterFamilyActions<RolvoBench, RolvoHands>(RolvoFaults(), Act);
template <typename Bench, typename Hands = void>
bool RegisterFamilyActions(const FaultSwitches& faults, typename FamilyActions<Bench>::Act act)
{
    typename FamilyActions<Bench>::Hands hands;
    if constexpr (std::is_void_v<Hands>)
        hands = []() -> HandsSwitch& { return Bench::Instance().Operator(); };
    else
        hands = []() -> HandsSwitch& { return Hands::Instance(); };
    RegisterInstrumentActions(std::make_shared<FamilyActions<Bench>>(faults, std::move(hands), std::move(act)));
    if constexpr (!std::is_void_v<Hands>)
        Hands::Instance();
    return true;
}

std::vector<std::shared_ptr<InstrumentActions>> RegisteredInstrumentActions();
// The family that simulates this instrument; null for none.
std::shared_ptr<InstrumentActions> InstrumentActionsFor(const QString& benchId);

// Loads the bench's instrument modules (libKalvexBench<Name>.so) beside
// the bench library, once; they register their panel controls and actions.
// A stand-in instrument library that links one later shares it.
void LoadInstrumentModules();

} // namespace Bench
} // namespace Kalvex
