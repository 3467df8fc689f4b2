// The panel row of one simulated Dialto: the dial, where it lies, the
// button (press, hold, release), and every fault.
#include "DeviceTypes.h"
#include "DialtoBench.h"
#include "InstrumentControls.h"

namespace Kalvex {
namespace Bench {

namespace {

InstrumentControls* DialtoControls(const std::shared_ptr<SimulatedDialto>& dialto, QWidget* parent)
{
    using C = InstrumentControls;
    // Each choice takes a getter that reads the simulation, so the shown value follows the Dialto,
    // and a setter that acts on it.
    auto* row = new InstrumentControls(dialto, QStringLiteral("dialto"), parent);
    // Each entry's value is the DialPosition's integer; the label "down" stands for Substrate.
    row->AddChoice("Dial", C::tr("Dial:"),
                   {{C::tr("down"), int(DialPosition::Substrate)},
                    {C::tr("calibration"), int(DialPosition::Calibration)},
                    {C::tr("projector"), int(DialPosition::Projector)},
                    {C::tr("ambient"), int(DialPosition::Ambient)}},
                   [dialto] { return int(dialto->Dial()); },
                   [dialto](int position) { dialto->TurnTo(DialPosition(position)); });
    row->AddChoice("Place", C::tr("Place:"),
                   {{C::tr("in the hand"), int(DialtoPlacement::InHand)},
                    {C::tr("on the white tile"), int(DialtoPlacement::WhiteTile)},
                    {C::tr("hanging on the screen"), int(DialtoPlacement::Screen)}},
                   [dialto] { return int(dialto->Placement()); },
                   [dialto](int where) {
                       // Choosing the screen hangs the Dialto at the place found for the emission
                       // target picture rather than placing it directly.
                       if (DialtoPlacement(where) == DialtoPlacement::Screen)
                           dialto->HangOnScreen(ScreenProbe::WhereToHang({"DialtoEmissionMeasureTarget.png"}));
                       else
                           dialto->Place(DialtoPlacement(where));
                   });
    // Press goes through the bench so the release is scheduled PressMs later; Hold and Release act
    // on the button at once.
    row->AddButton("Press", C::tr("Press button"), [dialto] { DialtoBench::Instance().Press(dialto); });
    row->AddButton("Hold", C::tr("Hold button"), [dialto] { dialto->Hold(); });
    row->AddButton("Release", C::tr("Release button"), [dialto] { dialto->Release(); });
    row->AddFaultSwitches(4);
    return row;
}

// Initialising this constant runs the registration during static initialisation, tying these
// controls to the Dialto device type.
const bool registered = RegisterInstrumentControls<DialtoBench>({DeviceTypes::Dialto}, DialtoControls);

} // namespace

} // namespace Bench
} // namespace Kalvex
