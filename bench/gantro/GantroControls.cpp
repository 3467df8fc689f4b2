#include "GantroControls.h"

#include "BenchPanel.h"
#include "DeviceTypes.h"
#include "GantroBench.h"
#include "GantroHands.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

namespace {

QString FaultHelp(GantroFault fault)
{
    switch (fault) {
    case GantroFault::ObjectOnTable: return GantroControls::tr("Something rests on the table: moves stop half-way (2002).");
    case GantroFault::TavioMisaligned:
        return GantroControls::tr("The Tavio sits crooked in its carriage: moves and scans answer 2004.");
    case GantroFault::DirtyWhiteTile: return GantroControls::tr("The table's white tile is dirty: calibrations answer 2005.");
    case GantroFault::PositionError:
        return GantroControls::tr("The carriage lands 1.4 mm off the target (150, 330), without an error.");
    case GantroFault::CalibrationFails:
        return GantroControls::tr("The next calibration misses the white tile (54).");
    case GantroFault::PositionUnread:
        return GantroControls::tr("Position reads answer success but fill nothing in.");
    case GantroFault::DarkWhiteReference:
        return GantroControls::tr("The white reference has darkened to L* 45: a white transfer refuses it, "
                                  "calibrations against the stored white base answer 2005.");
    }
    return QString();
}

QString Describe(const SimulatedGantro& table)
{
    const uint32_t status = table.ConnectionStatus();
    const QString tavio = GantroBench::Instance().MountedTavio(table.Id());
    float x = 0;
    float y = 0;
    QString ignored;
    QStringList parts;
    parts << GantroControls::tr("status %1").arg(status);
    parts << (tavio.isEmpty() ? GantroControls::tr("no Tavio") : GantroControls::tr("carries %1").arg(tavio));
    if (!table.IsPowered())
        parts << GantroControls::tr("no mains power");
    if (table.GetPosition(&x, &y, &ignored) == ULO_OK)
        parts << GantroControls::tr("carriage at (%1, %2)").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
    const QString base = table.WhiteBase().empty() ? GantroControls::tr("factory white base")
                                                   : GantroControls::tr("transferred white base");
    parts << GantroControls::tr("%1 L* %2").arg(base).arg(table.WhiteBaseLightness(), 0, 'f', 2);
    return parts.join(QStringLiteral(", "));
}

} // namespace

GantroControls::GantroControls(std::shared_ptr<SimulatedGantro> simulated, QWidget* parent)
    : QFrame(parent), table(std::move(simulated))
{
    const QString id = table->Id();
    setObjectName("gantroControls:" + id);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);

    state = new QLabel(this);
    state->setObjectName("gantroState:" + id);
    layout->addWidget(state, 0, 0, 1, -1);

    auto* hands = new QHBoxLayout;
    mount = new QPushButton(this);
    mount->setObjectName("gantroMount:" + id);
    connect(mount, &QPushButton::clicked, this, [this, id] {
        if (GantroBench::Instance().MountedTavio(id).isEmpty())
            GantroBench::Instance().MountTavio(id);
        else
            GantroBench::Instance().UnmountTavio(id);
    });
    cable = new QPushButton(this);
    cable->setObjectName("gantroCable:" + id);
    connect(cable, &QPushButton::clicked, this, [this, id] {
        if (table->IsPresent())
            VirtualBus::Instance().Unplug(id);
        else
            VirtualBus::Instance().Plug(id);
    });
    power = new QCheckBox(tr("mains power"), this);
    power->setObjectName("gantroPower:" + id);
    power->setToolTip(tr("Without power the table's controller leaves the bus; the Tavio on its hub stays."));
    connect(power, &QCheckBox::clicked, this, [id](bool on) { GantroBench::Instance().SetPower(id, on); });
    hands->addWidget(mount);
    hands->addWidget(cable);
    hands->addWidget(power);
    hands->addStretch(1);
    layout->addLayout(hands, 1, 0, 1, -1);

    layout->addWidget(new QLabel(tr("Faults:"), this), 2, 0, Qt::AlignTop);
    constexpr int perRow = 3;
    int index = 0;
    for (GantroFault fault : GantroBench::AllFaults()) {
        auto* box = new QCheckBox(GantroBench::FaultName(fault), this);
        box->setObjectName("gantroFault:" + id + ":" + GantroBench::FaultName(fault));
        box->setToolTip(FaultHelp(fault));
        connect(box, &QCheckBox::clicked, this, [this, fault](bool on) {
            table->SetFault(fault, on);
            Update();
        });
        faults[fault] = box;
        layout->addWidget(box, 2 + index / perRow, 1 + index % perRow);
        ++index;
    }
    layout->setColumnStretch(perRow + 1, 1);

    connect(&GantroBench::Instance(), &GantroBench::Changed, this, &GantroControls::Update, Qt::QueuedConnection);
    connect(&GantroHands::Instance(), &GantroHands::Acted, this, &GantroControls::Update, Qt::QueuedConnection);
    Update();
}

void GantroControls::Update()
{
    state->setText(Describe(*table));
    const bool carries = !GantroBench::Instance().MountedTavio(table->Id()).isEmpty();
    mount->setText(carries ? tr("Take the Tavio off") : tr("Mount a Tavio"));
    mount->setEnabled(carries || !GantroBench::Instance().TavioToMount(table->Id()).isEmpty());
    cable->setText(table->IsPresent() ? tr("Unplug the table") : tr("Plug the table in"));
    power->setChecked(table->IsPowered());
    for (const auto& [fault, box] : faults)
        box->setChecked(table->Fault(fault));
}

namespace {

const bool registered = [] {
    BenchPanel::RegisterControls(DeviceTypes::Gantro, [](const VirtualInstrument& instrument, QWidget* parent) -> QWidget* {
        auto table = GantroBench::Instance().Table(instrument.id);
        return table ? new GantroControls(table, parent) : nullptr;
    });
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
