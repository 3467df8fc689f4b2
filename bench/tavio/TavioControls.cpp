#include "TavioControls.h"

#include "AutomaticOperator.h"
#include "DeviceTypes.h"
#include "TavioBench.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

namespace {

// The slide distance survives the panel rebuilding its rows.
std::map<QString, double>& SlideDistances()
{
    static std::map<QString, double> distances; // GUI thread only
    return distances;
}

} // namespace

TavioControls::TavioControls(std::shared_ptr<SimulatedTavio> simulated, QWidget* parent)
    : InstrumentControls(simulated, QStringLiteral("tavio"), parent), tavio(std::move(simulated))
{
    const QString id = tavio->Id();
    QHBoxLayout* hands = Hands();
    place = new QComboBox(this);
    place->setObjectName(NameOf("Place"));
    place->addItem(tr("in the hand"), int(TavioPlacement::InHand));
    place->addItem(tr("on the white tile"), int(TavioPlacement::WhiteTile));
    place->addItem(tr("hanging on the screen"), int(TavioPlacement::Screen));
    place->addItem(tr("on the ruler"), int(TavioPlacement::Ruler));
    place->addItem(tr("on the Gantro's white reference"), int(TavioPlacement::GantroWhiteReference));
    connect(place, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { tavio->Place(TavioPlacement(place->itemData(index).toInt())); });
    press = new QPushButton(tr("Press button"), this);
    press->setObjectName(NameOf("Press"));
    connect(press, &QPushButton::clicked, this, [this] { tavio->PressButton(); });
    distance = new QDoubleSpinBox(this);
    distance->setObjectName(NameOf("SlideDistance"));
    distance->setRange(0, 150);
    distance->setDecimals(1);
    distance->setSuffix(tr(" cm"));
    const auto remembered = SlideDistances().find(id);
    distance->setValue(remembered == SlideDistances().end() ? AutomaticOperator::SlideDistance * 100 : remembered->second);
    connect(distance, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [id](double value) { SlideDistances()[id] = value; });
    slide = new QPushButton(tr("Slide along the ruler with the button held"), this);
    slide->setObjectName(NameOf("Slide"));
    connect(slide, &QPushButton::clicked, this, [this] { tavio->SlideAlongRuler(distance->value() / 100.0); });
    restoration = new QCheckBox(tr("lamp restoration due"), this);
    restoration->setObjectName(NameOf("Restoration"));
    restoration->setToolTip(tr("The next precision calibration restores the standard lamp conditions first."));
    connect(restoration, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            tavio->ScheduleLampRestoration();
    });
    hands->addWidget(new QLabel(tr("Place:"), this));
    hands->addWidget(place);
    hands->addWidget(press);
    hands->addSpacing(12);
    hands->addWidget(distance);
    hands->addWidget(slide);
    hands->addSpacing(12);
    hands->addWidget(restoration);
    hands->addStretch(1);
    AddFaultSwitches(6);
}

void TavioControls::Follow()
{
    const bool mounted = !tavio->Table().isEmpty();
    place->setEnabled(!mounted);
    slide->setEnabled(!mounted && tavio->Identity().HasRulerSensor());
    place->setCurrentIndex(place->findData(int(tavio->Placement())));
    restoration->setChecked(tavio->LampRestorationDue());
}

namespace {

const bool registered = RegisterInstrumentControls<TavioControls>(
    {DeviceTypes::Tavio, DeviceTypes::Vistro}, [](const QString& id) { return TavioBench::Instance().Instrument(id); });

} // namespace

} // namespace Bench
} // namespace Kalvex
