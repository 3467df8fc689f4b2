#include "GantroControls.h"

#include "DeviceTypes.h"
#include "GantroBench.h"
#include "GantroOperator.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

GantroControls::GantroControls(std::shared_ptr<SimulatedGantro> simulated, QWidget* parent)
    : InstrumentControls(simulated, QStringLiteral("gantro"), parent), table(std::move(simulated))
{
    const QString id = table->Id();
    QHBoxLayout* hands = Hands();
    mount = new QPushButton(this);
    mount->setObjectName(NameOf("Mount"));
    connect(mount, &QPushButton::clicked, this, [this, id] {
        if (GantroBench::Instance().MountedTavio(id).isEmpty())
            GantroBench::Instance().MountTavio(id);
        else
            GantroBench::Instance().UnmountTavio(id);
    });
    cable = new QPushButton(this);
    cable->setObjectName(NameOf("Cable"));
    connect(cable, &QPushButton::clicked, this, [this, id] {
        if (table->IsPresent())
            VirtualBus::Instance().Unplug(id);
        else
            VirtualBus::Instance().Plug(id);
    });
    power = new QCheckBox(tr("mains power"), this);
    power->setObjectName(NameOf("Power"));
    power->setToolTip(tr("Without power the table's controller leaves the bus; the Tavio on its hub stays."));
    connect(power, &QCheckBox::clicked, this, [id](bool on) { GantroBench::Instance().SetPower(id, on); });
    hands->addWidget(mount);
    hands->addWidget(cable);
    hands->addWidget(power);
    hands->addStretch(1);
    connect(&GantroBench::Instance(), &GantroBench::Changed, this, &GantroControls::Update, Qt::QueuedConnection);
    connect(&GantroOperator::Instance(), &GantroOperator::Acted, this, &GantroControls::Update, Qt::QueuedConnection);
    AddFaultSwitches(4);
}

void GantroControls::Follow()
{
    const bool carries = !GantroBench::Instance().MountedTavio(table->Id()).isEmpty();
    mount->setText(carries ? tr("Take the Tavio off") : tr("Mount a Tavio"));
    mount->setEnabled(carries || !GantroBench::Instance().TavioToMount(table->Id()).isEmpty());
    cable->setText(table->IsPresent() ? tr("Unplug the table") : tr("Plug the table in"));
    power->setChecked(table->IsPowered());
}

namespace {

const bool registered = RegisterInstrumentControls<GantroControls>(
    {DeviceTypes::Gantro}, [](const QString& id) { return GantroBench::Instance().Table(id); });

} // namespace

} // namespace Bench
} // namespace Kalvex
