// The panel row of one simulated Gantro: the Tavio on or off the table, the
// table's cable and mains, and every fault. Everything goes through
// GantroBench and SimulatedGantro, so tests reach the same through their API.
#include "DeviceTypes.h"
#include "GantroBench.h"
#include "GantroHands.h"
#include "InstrumentControls.h"

#include <QCheckBox>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

namespace {

InstrumentControls* GantroControls(const std::shared_ptr<SimulatedGantro>& table, QWidget* parent)
{
    using C = InstrumentControls;
    const QString id = table->Id();
    auto* row = new InstrumentControls(table, QStringLiteral("gantro"), parent);
    const auto carries = [id] { return !GantroBench::Instance().MountedTavio(id).isEmpty(); };
    auto* mount = row->AddButton(
        "Mount", QString(),
        [id, carries] { carries() ? GantroBench::Instance().UnmountTavio(id) : GantroBench::Instance().MountTavio(id); },
        [id, carries] { return carries() || !GantroBench::Instance().TavioToMount(id).isEmpty(); });
    auto* cable = row->AddButton("Cable", QString(), [table, id] {
        table->IsPresent() ? VirtualBus::Instance().Unplug(id) : VirtualBus::Instance().Plug(id);
    });
    row->AddSwitch("Power", C::tr("mains power"), [table] { return table->IsPowered(); },
                   [id](bool on) { GantroBench::Instance().SetPower(id, on); })
        ->setToolTip(C::tr("Without power the table's controller leaves the bus; the Tavio on its hub stays."));
    // The table tells no change of its own: the bench and the operator's hands do.
    QObject::connect(&GantroBench::Instance(), &GantroBench::Changed, row, &InstrumentControls::Update, Qt::QueuedConnection);
    QObject::connect(&GantroHands::Instance(), &GantroHands::Acted, row, &InstrumentControls::Update,
                     Qt::QueuedConnection);
    row->AddFaultSwitches(4, [table, mount, cable, carries] {
        mount->setText(carries() ? C::tr("Take the Tavio off") : C::tr("Mount a Tavio"));
        cable->setText(table->IsPresent() ? C::tr("Unplug the table") : C::tr("Plug the table in"));
    });
    return row;
}

const bool registered = RegisterInstrumentControls<GantroBench>({DeviceTypes::Gantro}, GantroControls);

} // namespace

} // namespace Bench
} // namespace Kalvex
