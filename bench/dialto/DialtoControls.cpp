#include "DialtoControls.h"

#include "DeviceTypes.h"
#include "DialtoBench.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

DialtoControls::DialtoControls(std::shared_ptr<SimulatedDialto> simulated, QWidget* parent)
    : InstrumentControls(simulated, QStringLiteral("dialto"), parent), dialto(std::move(simulated))
{
    dial = new QComboBox(this);
    dial->setObjectName(NameOf("Dial"));
    dial->addItem(tr("down"), int(DialPosition::Substrate));
    dial->addItem(tr("calibration"), int(DialPosition::Calibration));
    dial->addItem(tr("projector"), int(DialPosition::Projector));
    dial->addItem(tr("ambient"), int(DialPosition::Ambient));
    connect(dial, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { dialto->TurnTo(DialPosition(dial->itemData(index).toInt())); });
    place = new QComboBox(this);
    place->setObjectName(NameOf("Place"));
    place->addItem(tr("in the hand"), int(DialtoPlacement::InHand));
    place->addItem(tr("on the white tile"), int(DialtoPlacement::WhiteTile));
    place->addItem(tr("hanging on the screen"), int(DialtoPlacement::Screen));
    connect(place, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const auto where = DialtoPlacement(place->itemData(index).toInt());
        if (where == DialtoPlacement::Screen)
            dialto->HangOnScreen(ScreenProbe::WhereToHang({"DialtoEmissionMeasureTarget.png"}));
        else
            dialto->Place(where);
    });
    auto* press = new QPushButton(tr("Press button"), this);
    press->setObjectName(NameOf("Press"));
    connect(press, &QPushButton::clicked, this, [this] { DialtoBench::Instance().Press(dialto); });
    auto* hold = new QPushButton(tr("Hold button"), this);
    hold->setObjectName(NameOf("Hold"));
    connect(hold, &QPushButton::clicked, this, [this] { dialto->Hold(); });
    auto* release = new QPushButton(tr("Release button"), this);
    release->setObjectName(NameOf("Release"));
    connect(release, &QPushButton::clicked, this, [this] { dialto->Release(); });
    Hands()->addWidget(new QLabel(tr("Dial:"), this));
    Hands()->addWidget(dial);
    Hands()->addWidget(new QLabel(tr("Place:"), this));
    Hands()->addWidget(place);
    Hands()->addWidget(press);
    Hands()->addWidget(hold);
    Hands()->addWidget(release);
    Hands()->addStretch(1);
    AddFaultSwitches(4);
}

void DialtoControls::Follow()
{
    dial->setCurrentIndex(dial->findData(int(dialto->Dial())));
    place->setCurrentIndex(place->findData(int(dialto->Placement())));
}

namespace {

const bool registered = RegisterInstrumentControls<DialtoControls>(
    {DeviceTypes::Dialto}, [](const QString& id) { return DialtoBench::Instance().Instrument(id); });

} // namespace

} // namespace Bench
} // namespace Kalvex
