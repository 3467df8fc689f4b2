#include "TavioControls.h"

#include "TavioHands.h"
#include "BenchPanel.h"
#include "DeviceTypes.h"
#include "TavioBench.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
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

QString FaultHelp(TavioFault fault)
{
    switch (fault) {
    case TavioFault::InUse: return TavioControls::tr("Another program holds the instrument: opening answers 51.");
    case TavioFault::Corrupted: return TavioControls::tr("Its stored data is damaged: opening answers 71.");
    case TavioFault::OffTile: return TavioControls::tr("It does not find its white tile: calibrations answer 54.");
    case TavioFault::UsbPower:
        return TavioControls::tr("The USB port cannot power the lamp: reflectance calibrations and measurements "
                                 "answer 53.");
    case TavioFault::DarkOffset: return TavioControls::tr("Raw readings sit far above the dark level.");
    case TavioFault::NoisySensor: return TavioControls::tr("Raw readings scatter pixel by pixel.");
    case TavioFault::WeakLamp: return TavioControls::tr("The lamp needs a much longer integration time.");
    case TavioFault::LampDrift:
        return TavioControls::tr("Every measurement after a calibration is darker than the one before.");
    case TavioFault::SlowLampDrift:
        return TavioControls::tr("The lamp darkens slowly, by 1 L* every five minutes after a calibration.");
    case TavioFault::EmissionChannelSwap: return TavioControls::tr("Emission readings have X and Z exchanged.");
    case TavioFault::FrozenScreen:
        return TavioControls::tr("The screen under it keeps showing what it showed when it was hung there.");
    case TavioFault::DisconnectNextStep:
        return TavioControls::tr("The cable comes out during the next measurement, opening or button wait.");
    }
    return QString();
}

QString FaultLabel(TavioFault fault)
{
    switch (fault) {
    case TavioFault::InUse: return TavioControls::tr("in use");
    case TavioFault::Corrupted: return TavioControls::tr("corrupted");
    case TavioFault::OffTile: return TavioControls::tr("off the tile");
    case TavioFault::UsbPower: return TavioControls::tr("USB power");
    case TavioFault::DarkOffset: return TavioControls::tr("dark offset");
    case TavioFault::NoisySensor: return TavioControls::tr("noisy sensor");
    case TavioFault::WeakLamp: return TavioControls::tr("weak lamp");
    case TavioFault::LampDrift: return TavioControls::tr("lamp drift");
    case TavioFault::SlowLampDrift: return TavioControls::tr("slow lamp drift");
    case TavioFault::EmissionChannelSwap: return TavioControls::tr("emission channel swap");
    case TavioFault::FrozenScreen: return TavioControls::tr("frozen screen");
    case TavioFault::DisconnectNextStep: return TavioControls::tr("disconnect during the next step");
    }
    return QString();
}

} // namespace

TavioControls::TavioControls(std::shared_ptr<SimulatedTavio> simulated, QWidget* parent)
    : QFrame(parent), tavio(std::move(simulated))
{
    const QString id = tavio->Id();
    setObjectName("tavioControls:" + id);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);

    state = new QLabel(this);
    state->setObjectName("tavioState:" + id);
    layout->addWidget(state, 0, 0, 1, -1);

    auto* hands = new QHBoxLayout;
    place = new QComboBox(this);
    place->setObjectName("tavioPlace:" + id);
    place->addItem(tr("in the hand"), int(TavioPlacement::InHand));
    place->addItem(tr("on the white tile"), int(TavioPlacement::WhiteTile));
    place->addItem(tr("hanging on the screen"), int(TavioPlacement::Screen));
    place->addItem(tr("on the ruler"), int(TavioPlacement::Ruler));
    place->addItem(tr("on the Gantro's white reference"), int(TavioPlacement::GantroWhiteReference));
    connect(place, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { tavio->Place(TavioPlacement(place->itemData(index).toInt())); });
    press = new QPushButton(tr("Press button"), this);
    press->setObjectName("tavioPress:" + id);
    connect(press, &QPushButton::clicked, this, [this] { tavio->PressButton(); });
    distance = new QDoubleSpinBox(this);
    distance->setObjectName("tavioSlideDistance:" + id);
    distance->setRange(0, 150);
    distance->setDecimals(1);
    distance->setSuffix(tr(" cm"));
    const auto remembered = SlideDistances().find(id);
    distance->setValue(remembered == SlideDistances().end() ? TavioHands::SlideDistance * 100 : remembered->second);
    connect(distance, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [id](double value) { SlideDistances()[id] = value; });
    slide = new QPushButton(tr("Slide along the ruler with the button held"), this);
    slide->setObjectName("tavioSlide:" + id);
    connect(slide, &QPushButton::clicked, this, [this] { tavio->SlideAlongRuler(distance->value() / 100.0); });
    restoration = new QCheckBox(tr("lamp restoration due"), this);
    restoration->setObjectName("tavioRestoration:" + id);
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
    layout->addLayout(hands, 1, 0, 1, -1);

    layout->addWidget(new QLabel(tr("Faults:"), this), 2, 0, Qt::AlignTop);
    constexpr int perRow = 5;
    int index = 0;
    for (TavioFault fault : SimulatedTavio::AllFaults()) {
        auto* box = new QCheckBox(FaultLabel(fault), this);
        box->setObjectName("tavioFault:" + id + ":" + SimulatedTavio::FaultName(fault));
        box->setToolTip(FaultHelp(fault));
        connect(box, &QCheckBox::clicked, this, [this, fault](bool on) { tavio->SetFault(fault, on); });
        faults[fault] = box;
        layout->addWidget(box, 2 + index / perRow, 1 + index % perRow);
        ++index;
    }
    layout->setColumnStretch(perRow + 1, 1);

    // The instrument changes from many threads; the controls follow on theirs.
    connect(tavio.get(), &SimulatedTavio::Changed, this, &TavioControls::Update, Qt::QueuedConnection);
    Update();
}

void TavioControls::Update()
{
    state->setText(tavio->Describe());
    const bool mounted = !tavio->Table().isEmpty();
    place->setEnabled(!mounted);
    slide->setEnabled(!mounted && tavio->Identity().HasRulerSensor());
    place->setCurrentIndex(place->findData(int(tavio->Placement())));
    restoration->setChecked(tavio->LampRestorationDue());
    for (const auto& [fault, box] : faults)
        box->setChecked(tavio->HasFault(fault));
}

OperatorSection::OperatorSection(TavioHands& automaticOperator, QWidget* parent)
    : QGroupBox(tr("Automatic operator"), parent)
{
    auto* layout = new QHBoxLayout(this);
    enabled = new QCheckBox(tr("Answer the prompts and handle the instruments"), this);
    enabled->setObjectName("automaticOperator");
    enabled->setToolTip(tr("Also switched on by KALVEX_BENCH_OPERATOR=1."));
    enabled->setChecked(automaticOperator.Enabled());
    lastAction = new QLabel(automaticOperator.LastAction(), this);
    lastAction->setObjectName("operatorLastAction");
    layout->addWidget(enabled);
    layout->addWidget(lastAction, 1);
    connect(enabled, &QCheckBox::clicked, this, [&automaticOperator](bool on) { automaticOperator.SetEnabled(on); });
    connect(&automaticOperator, &TavioHands::EnabledChanged, enabled, &QCheckBox::setChecked,
            Qt::QueuedConnection);
    connect(&automaticOperator, &TavioHands::Acted, lastAction, &QLabel::setText, Qt::QueuedConnection);
}

namespace {

QWidget* ControlsFor(const VirtualInstrument& instrument, QWidget* parent)
{
    auto tavio = TavioBench::Instance().Instrument(instrument.id);
    return tavio ? new TavioControls(tavio, parent) : nullptr;
}

const bool registered = [] {
    BenchPanel::RegisterSection(
        [](QWidget* parent) { return new OperatorSection(TavioBench::Instance().Operator(), parent); });
    BenchPanel::RegisterControls(DeviceTypes::Tavio, ControlsFor);
    BenchPanel::RegisterControls(DeviceTypes::Vistro, ControlsFor);
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
