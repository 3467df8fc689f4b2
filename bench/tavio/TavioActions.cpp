// What tools do to the bench's Tavios by name: the fault switches and the
// person's actions at the instrument.
#include "InstrumentActions.h"
#include "TavioBench.h"

#include <QHash>

namespace Kalvex {
namespace Bench {

namespace {

class TavioActions : public InstrumentActions
{
public:
    bool Knows(const QString& benchId) const override
    {
        return TavioBench::Instance().Instrument(benchId) != nullptr;
    }

    QStringList FaultNames() const override
    {
        QStringList names;
        for (TavioFault fault : SimulatedTavio::AllFaults())
            names << SimulatedTavio::FaultName(fault);
        return names;
    }

    bool SetFault(const QString& benchId, const QString& name, bool on) override
    {
        const auto tavio = TavioBench::Instance().Instrument(benchId);
        for (TavioFault fault : SimulatedTavio::AllFaults()) {
            if (tavio && SimulatedTavio::FaultName(fault) == name) {
                tavio->SetFault(fault, on);
                return true;
            }
        }
        return false;
    }

    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        const auto tavio = TavioBench::Instance().Instrument(benchId);
        if (!tavio)
            return false;
        static const QHash<QString, TavioPlacement> placements{{"placeOnTile", TavioPlacement::WhiteTile},
                                                               {"takeOffTile", TavioPlacement::InHand},
                                                               {"placeOnWhiteReference", TavioPlacement::GantroWhiteReference},
                                                               {"hangOnScreen", TavioPlacement::Screen},
                                                               {"takeOffScreen", TavioPlacement::InHand}};
        if (placements.contains(action.verb))
            tavio->Place(placements.value(action.verb));
        else if (action.verb == "press")
            tavio->PressButton();
        else if (action.verb == "slide")
            tavio->SlideAlongRuler(action.amount, action.durationMs);
        else
            return false;
        return true;
    }

    void SetAutomaticOperator(bool enabled) override
    {
        TavioBench::Instance().Operator().SetEnabled(enabled);
    }
};

const bool registered = [] {
    RegisterInstrumentActions(std::make_shared<TavioActions>());
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
