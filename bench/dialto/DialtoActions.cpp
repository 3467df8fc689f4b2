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

// hold, release, press (down for PressMs of clock time, then up), turn (amount: dial position
// 0..3, or target: "down", "calibration", "projector", "ambient"),
// placeOnTile, takeOffTile, hangOnScreen, takeOffScreen.
bool Act(const std::shared_ptr<SimulatedDialto>& dialto, const OperatorAction& action)
{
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

const bool registered = RegisterFamilyActions<DialtoBench>(DialtoFaults(), Act);

} // namespace

} // namespace Bench
} // namespace Kalvex
