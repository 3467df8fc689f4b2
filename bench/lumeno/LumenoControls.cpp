#include "LumenoControls.h"

#include "DeviceTypes.h"
#include "LumenoBench.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace Kalvex {
namespace Bench {

LumenoControls::LumenoControls(std::shared_ptr<SimulatedLumeno> simulated, QWidget* parent)
    : InstrumentControls(simulated, QStringLiteral("lumeno"), parent), lumeno(std::move(simulated))
{
    place = new QComboBox(this);
    place->setObjectName(NameOf("Place"));
    place->addItem(tr("loose in the room"), int(LumenoPlacement::Loose));
    place->addItem(tr("on a plan surface (covered)"), int(LumenoPlacement::Covered));
    place->addItem(tr("hanging on the screen"), int(LumenoPlacement::Screen));
    connect(place, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { lumeno->Place(LumenoPlacement(place->itemData(index).toInt())); });
    Hands()->addWidget(new QLabel(tr("Place:"), this));
    Hands()->addWidget(place);
    Hands()->addStretch(1);
    AddFaultSwitches(4);
}

void LumenoControls::Follow()
{
    place->setCurrentIndex(place->findData(int(lumeno->Placement())));
}

namespace {

const bool registered = RegisterInstrumentControls<LumenoControls>(
    {DeviceTypes::Lumeno}, [](const QString& id) { return LumenoBench::Instance().Instrument(id); });

} // namespace

} // namespace Bench
} // namespace Kalvex
