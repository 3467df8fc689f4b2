// The panel row of one simulated Tavio: where it lies, its button, a slide
// along the ruler, a lamp restoration, and every fault.
#include "TavioHands.h"
#include "DeviceTypes.h"
#include "InstrumentControls.h"
#include "TavioBench.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>

namespace Kalvex {
namespace Bench {

namespace {

// The slide distance survives the panel rebuilding its rows.
std::map<QString, double>& SlideDistances()
{
    static std::map<QString, double> distances; // GUI thread only
    return distances;
}

// Builds the row in panel order: placement choice, press button, slide distance and slide button,
// lamp restoration switch, then the fault switches. Each control reads and drives the shared
// SimulatedTavio directly.
InstrumentControls* TavioControls(const std::shared_ptr<SimulatedTavio>& tavio, QWidget* parent)
{
    using C = InstrumentControls;
    const QString id = tavio->Id();
    auto* row = new InstrumentControls(tavio, QStringLiteral("tavio"), parent);
    // An instrument whose Table() is empty counts as loose. This predicate goes to the placement
    // choice and, together with the ruler-sensor check, to the slide button.
    const auto loose = [tavio] { return tavio->Table().isEmpty(); };
    // Choice values are the TavioPlacement enumerators cast to int; they are read back through
    // Placement() and turned back into a placement when chosen.
    row->AddChoice("Place", C::tr("Place:"),
                   {{C::tr("in the hand"), int(TavioPlacement::InHand)},
                    {C::tr("on the white tile"), int(TavioPlacement::WhiteTile)},
                    {C::tr("hanging on the screen"), int(TavioPlacement::Screen)},
                    {C::tr("on the ruler"), int(TavioPlacement::Ruler)},
                    {C::tr("on the Gantro's white reference"), int(TavioPlacement::GantroWhiteReference)}},
                   [tavio] { return int(tavio->Placement()); },
                   [tavio](int where) { tavio->Place(TavioPlacement(where)); }, loose);
    row->AddButton("Press", C::tr("Press button"), [tavio] { tavio->PressButton(); });
    auto* distance = new QDoubleSpinBox(row);
    distance->setObjectName(row->NameOf("SlideDistance"));
    // The box shows centimetres while the instrument takes metres. With no remembered value it
    // starts at TavioHands::SlideDistance, so 0.40 m shows as 40.0 cm.
    distance->setRange(0, 150);
    distance->setDecimals(1);
    distance->setSuffix(C::tr(" cm"));
    const auto remembered = SlideDistances().find(id);
    distance->setValue(remembered == SlideDistances().end() ? TavioHands::SlideDistance * 100 : remembered->second);
    // Each change is stored under the instrument's id, so a rebuilt row for the same instrument
    // starts at the last value.
    QObject::connect(distance, QOverload<double>::of(&QDoubleSpinBox::valueChanged), row,
                     [id](double value) { SlideDistances()[id] = value; });
    row->Hands()->addSpacing(12);
    row->Hands()->addWidget(distance);
    // Converts back to metres, so 40.0 cm becomes a 0.4 m slide. Only Tavios with a ruler sensor
    // (revision D or later, not a Vistro) pass the second predicate.
    row->AddButton("Slide", C::tr("Slide along the ruler with the button held"),
                   [tavio, distance] { tavio->SlideAlongRuler(distance->value() / 100.0); },
                   [tavio, loose] { return loose() && tavio->Identity().HasRulerSensor(); });
    row->Hands()->addSpacing(12);
    row->AddSwitch("Restoration", C::tr("lamp restoration due"), [tavio] { return tavio->LampRestorationDue(); },
                   [tavio](bool on) {
                       if (on)
                           tavio->ScheduleLampRestoration();
                   })
        ->setToolTip(C::tr("The next precision calibration restores the standard lamp conditions first."));
    row->AddFaultSwitches(6);
    return row;
}

const bool registered =
    RegisterInstrumentControls<TavioBench>({DeviceTypes::Tavio, DeviceTypes::Vistro}, TavioControls);

} // namespace

} // namespace Bench
} // namespace Kalvex
