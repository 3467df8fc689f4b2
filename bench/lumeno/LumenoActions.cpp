// What the scenario player can do to the bench's Lumenos: their fault
// switches, the person's verbs and the automatic operator's hands.

#include "InstrumentActions.h"
#include "LumenoBench.h"
#include "LumenoHands.h"
#include "ScreenProbe.h"
#include "SimulatedLumeno.h"

#include <memory>

namespace Kalvex {
namespace Bench {

namespace {

class LumenoActions : public InstrumentActions
{
public:
    bool Knows(const QString& benchId) const override
    {
        return LumenoBench::Instance().Instrument(benchId) != nullptr;
    }

    QStringList FaultNames() const override
    {
        QStringList names;
        for (LumenoFault fault : SimulatedLumeno::AllFaults())
            names << SimulatedLumeno::FaultName(fault);
        return names;
    }

    bool SetFault(const QString& benchId, const QString& fault, bool on) override
    {
        const auto lumeno = LumenoBench::Instance().Instrument(benchId);
        if (!lumeno)
            return false;
        for (LumenoFault candidate : SimulatedLumeno::AllFaults()) {
            if (SimulatedLumeno::FaultName(candidate) == fault) {
                lumeno->SetFault(candidate, on);
                return true;
            }
        }
        return false;
    }

    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        const auto lumeno = LumenoBench::Instance().Instrument(benchId);
        if (!lumeno)
            return false;
        if (action.verb == QLatin1String("hangOnScreen")) {
            // Where a person hangs it: on the target the program shows.
            lumeno->HangOnScreen();
        } else if (action.verb == QLatin1String("takeOffScreen") || action.verb == QLatin1String("uncover")) {
            lumeno->Place(LumenoPlacement::Loose);
        } else if (action.verb == QLatin1String("cover")) {
            lumeno->Place(LumenoPlacement::Covered);
        } else {
            return false;
        }
        return true;
    }

    void SetAutomaticOperator(bool enabled) override
    {
        LumenoHands::Instance().SetEnabled(enabled);
    }
};

const bool registered = [] {
    RegisterInstrumentActions(std::make_shared<LumenoActions>());
    LumenoHands::Instance();
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
