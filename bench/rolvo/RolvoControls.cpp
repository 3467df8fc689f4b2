#include "RolvoControls.h"

#include "DeviceTypes.h"
#include "RolvoBench.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

RolvoControls::RolvoControls(std::shared_ptr<SimulatedRolvo> simulated, QWidget* parent)
    : InstrumentControls(simulated, QStringLiteral("rolvo"), parent), reader(std::move(simulated))
{
    insert = new QPushButton(tr("Insert chart"), this);
    insert->setObjectName(NameOf("InsertChart"));
    connect(insert, &QPushButton::clicked, this, [this] { reader->InsertChart(); });
    remove = new QPushButton(tr("Remove chart"), this);
    remove->setObjectName(NameOf("RemoveChart"));
    connect(remove, &QPushButton::clicked, this, [this] { reader->RemoveChart(); });
    Hands()->addWidget(insert);
    Hands()->addWidget(remove);
    Hands()->addStretch(1);
    AddFaultSwitches(3);
}

void RolvoControls::Follow()
{
    const bool chart = reader->ChartInserted();
    insert->setEnabled(!chart);
    remove->setEnabled(chart);
}

namespace {

const bool registered = RegisterInstrumentControls<RolvoControls>(
    {DeviceTypes::Rolvo}, [](const QString& id) { return RolvoBench::Instance().Reader(id); });

} // namespace

} // namespace Bench
} // namespace Kalvex
