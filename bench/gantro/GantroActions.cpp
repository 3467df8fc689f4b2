// What tools do to the bench's Gantro tables by name: the fault switches,
// the table's mains, and the automatic operator's hands at the tables.
#include "GantroBench.h"
#include "GantroHands.h"
#include "InstrumentActions.h"

namespace Kalvex {
namespace Bench {

namespace {

class GantroActions : public InstrumentActions
{
public:
    bool Knows(const QString& benchId) const override
    {
        return GantroBench::Instance().Table(benchId) != nullptr;
    }

    QStringList FaultNames() const override
    {
        QStringList names;
        for (GantroFault fault : GantroBench::AllFaults())
            names << GantroBench::FaultName(fault);
        return names;
    }

    bool SetFault(const QString& benchId, const QString& name, bool on) override
    {
        const auto table = GantroBench::Instance().Table(benchId);
        for (GantroFault fault : GantroBench::AllFaults()) {
            if (table && GantroBench::FaultName(fault) == name) {
                table->SetFault(fault, on);
                return true;
            }
        }
        return false;
    }

    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        if (!Knows(benchId))
            return false;
        if (action.verb == "powerOff")
            return GantroBench::Instance().SetPower(benchId, false);
        if (action.verb == "powerOn")
            return GantroBench::Instance().SetPower(benchId, true);
        return false;
    }

    void SetAutomaticOperator(bool enabled) override
    {
        GantroHands::Instance().SetEnabled(enabled);
    }
};

const bool registered = [] {
    RegisterInstrumentActions(std::make_shared<GantroActions>());
    // The hands exist from the start, so that the responder knows them.
    GantroHands::Instance();
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
