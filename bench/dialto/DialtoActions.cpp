// What tools do to the bench's Dialtos by name: the fault switches and the
// person's actions at the instrument.
#include "DialtoBench.h"
#include "DialtoHands.h"
#include "InstrumentActions.h"
#include "ScreenProbe.h"

#include <cmath>

namespace Kalvex {
namespace Bench {

namespace {

class DialtoActions : public InstrumentActions
{
public:
    bool Knows(const QString& benchId) const override
    {
        return DialtoBench::Instance().Instrument(benchId) != nullptr;
    }

    QStringList FaultNames() const override
    {
        QStringList names;
        for (DialtoFault fault : SimulatedDialto::AllFaults())
            names << SimulatedDialto::FaultName(fault);
        return names;
    }

    bool SetFault(const QString& benchId, const QString& name, bool on) override
    {
        const auto dialto = DialtoBench::Instance().Instrument(benchId);
        DialtoFault fault;
        if (!dialto || !SimulatedDialto::FaultFromName(name, &fault))
            return false;
        dialto->SetFault(fault, on);
        return true;
    }

    // hold, release, press (down for PressMs of clock time, then up), turn (amount: dial position
    // 0..3, or target: "down", "calibration", "projector", "ambient"),
    // placeOnTile, takeOffTile, hangOnScreen, takeOffScreen.
    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        const auto dialto = DialtoBench::Instance().Instrument(benchId);
        if (!dialto)
            return false;
        const QString& verb = action.verb;
        if (verb == "hold") {
            dialto->Hold();
        } else if (verb == "release") {
            dialto->Release();
        } else if (verb == "press") {
            DialtoBench::Instance().Press(dialto);
        } else if (verb == "turn") {
            DialPosition position;
            if (!SimulatedDialto::PositionFromName(action.target, &position)) {
                const double number = action.amount;
                if (number < 0 || number > 3 || std::floor(number) != number)
                    return false;
                position = DialPosition(int(number));
            }
            dialto->TurnTo(position);
        } else if (verb == "placeOnTile") {
            dialto->Place(DialtoPlacement::WhiteTile);
        } else if (verb == "takeOffTile" || verb == "takeOffScreen") {
            dialto->Place(DialtoPlacement::InHand);
        } else if (verb == "hangOnScreen") {
            dialto->HangOnScreen(ScreenProbe::WhereToHang(DialtoBench::Instance().Operator().ScreenTargets()));
        } else {
            return false;
        }
        return true;
    }

    void SetAutomaticOperator(bool enabled) override
    {
        DialtoBench::Instance().Operator().SetEnabled(enabled);
    }
};

const bool registered = [] {
    RegisterInstrumentActions(std::make_shared<DialtoActions>());
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
