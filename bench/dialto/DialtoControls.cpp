#include "DialtoControls.h"

#include "BenchPanel.h"
#include "DeviceTypes.h"
#include "DialtoBench.h"
#include "DialtoHands.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

namespace {

QString FaultLabel(DialtoFault fault)
{
    switch (fault) {
    case DialtoFault::NoisySensor: return DialtoControls::tr("noisy sensor");
    case DialtoFault::LedOutOfRange: return DialtoControls::tr("LED data out of range");
    case DialtoFault::OtherChip: return DialtoControls::tr("another chip answers");
    case DialtoFault::ShortScan: return DialtoControls::tr("short scan");
    case DialtoFault::StuckButton: return DialtoControls::tr("stuck button");
    case DialtoFault::WrongDial: return DialtoControls::tr("wrong dial position");
    case DialtoFault::Disconnect: return DialtoControls::tr("disconnect during the next step");
    }
    return QString();
}

QString FaultHelp(DialtoFault fault)
{
    switch (fault) {
    case DialtoFault::NoisySensor: return DialtoControls::tr("Raw readings and spot measurements scatter.");
    case DialtoFault::LedOutOfRange:
        return DialtoControls::tr("The measured LED temperature and the duty cycle lie beyond their ranges.");
    case DialtoFault::OtherChip:
        return DialtoControls::tr("Another chip answers the raw service calls than the one the instrument reports.");
    case DialtoFault::ShortScan: return DialtoControls::tr("A counted scan delivers one sample too few.");
    case DialtoFault::StuckButton: return DialtoControls::tr("The button reports held down and sends no events.");
    case DialtoFault::WrongDial: return DialtoControls::tr("The dial reports the position after the real one.");
    case DialtoFault::Disconnect:
        return DialtoControls::tr("The cable comes out at the next wait, calibration or measurement.");
    }
    return QString();
}

} // namespace

DialtoControls::DialtoControls(std::shared_ptr<SimulatedDialto> simulated, QWidget* parent)
    : QFrame(parent), dialto(std::move(simulated))
{
    const QString id = dialto->Id();
    setObjectName("dialtoControls:" + id);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);

    state = new QLabel(this);
    state->setObjectName("dialtoState:" + id);
    layout->addWidget(state, 0, 0, 1, -1);

    auto* hands = new QHBoxLayout;
    dial = new QComboBox(this);
    dial->setObjectName("dialtoDial:" + id);
    dial->addItem(tr("down"), int(DialPosition::Substrate));
    dial->addItem(tr("calibration"), int(DialPosition::Calibration));
    dial->addItem(tr("projector"), int(DialPosition::Projector));
    dial->addItem(tr("ambient"), int(DialPosition::Ambient));
    connect(dial, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { dialto->TurnTo(DialPosition(dial->itemData(index).toInt())); });
    place = new QComboBox(this);
    place->setObjectName("dialtoPlace:" + id);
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
    press->setObjectName("dialtoPress:" + id);
    connect(press, &QPushButton::clicked, this, [this] { DialtoBench::Instance().Press(dialto); });
    auto* hold = new QPushButton(tr("Hold button"), this);
    hold->setObjectName("dialtoHold:" + id);
    connect(hold, &QPushButton::clicked, this, [this] { dialto->Hold(); });
    auto* release = new QPushButton(tr("Release button"), this);
    release->setObjectName("dialtoRelease:" + id);
    connect(release, &QPushButton::clicked, this, [this] { dialto->Release(); });
    hands->addWidget(new QLabel(tr("Dial:"), this));
    hands->addWidget(dial);
    hands->addWidget(new QLabel(tr("Place:"), this));
    hands->addWidget(place);
    hands->addWidget(press);
    hands->addWidget(hold);
    hands->addWidget(release);
    hands->addStretch(1);
    layout->addLayout(hands, 1, 0, 1, -1);

    layout->addWidget(new QLabel(tr("Faults:"), this), 2, 0, Qt::AlignTop);
    constexpr int perRow = 4;
    int index = 0;
    for (DialtoFault fault : SimulatedDialto::AllFaults()) {
        auto* box = new QCheckBox(FaultLabel(fault), this);
        box->setObjectName("dialtoFault:" + id + ":" + SimulatedDialto::FaultName(fault));
        box->setToolTip(FaultHelp(fault));
        connect(box, &QCheckBox::clicked, this, [this, fault](bool on) { dialto->SetFault(fault, on); });
        faults[fault] = box;
        layout->addWidget(box, 2 + index / perRow, 1 + index % perRow);
        ++index;
    }
    layout->setColumnStretch(perRow + 1, 1);

    connect(dialto.get(), &SimulatedDialto::Changed, this, &DialtoControls::Update, Qt::QueuedConnection);
    Update();
}

void DialtoControls::Update()
{
    state->setText(dialto->Describe());
    dial->setCurrentIndex(dial->findData(int(dialto->Dial())));
    place->setCurrentIndex(place->findData(int(dialto->Placement())));
    for (const auto& [fault, box] : faults)
        box->setChecked(dialto->HasFault(fault));
}

DialtoOperatorSection::DialtoOperatorSection(DialtoHands& automaticOperator, QWidget* parent)
    : QGroupBox(tr("Dialto operator"), parent)
{
    auto* layout = new QHBoxLayout(this);
    auto* enabled = new QCheckBox(tr("Operate the Dialto as the prompts ask"), this);
    enabled->setObjectName("dialtoOperator");
    enabled->setToolTip(tr("Also switched on by KALVEX_BENCH_OPERATOR=1."));
    enabled->setChecked(automaticOperator.Enabled());
    auto* lastAction = new QLabel(automaticOperator.LastAction(), this);
    lastAction->setObjectName("dialtoOperatorLastAction");
    layout->addWidget(enabled);
    layout->addWidget(lastAction, 1);
    connect(enabled, &QCheckBox::clicked, this, [&automaticOperator](bool on) { automaticOperator.SetEnabled(on); });
    connect(&automaticOperator, &DialtoHands::EnabledChanged, enabled, &QCheckBox::setChecked,
            Qt::QueuedConnection);
    connect(&automaticOperator, &DialtoHands::Acted, lastAction, &QLabel::setText, Qt::QueuedConnection);
}

namespace {

QWidget* ControlsFor(const VirtualInstrument& instrument, QWidget* parent)
{
    auto dialto = DialtoBench::Instance().Instrument(instrument.id);
    return dialto ? new DialtoControls(dialto, parent) : nullptr;
}

const bool registered = [] {
    BenchPanel::RegisterSection(
        [](QWidget* parent) { return new DialtoOperatorSection(DialtoBench::Instance().Operator(), parent); });
    BenchPanel::RegisterControls(DeviceTypes::Dialto, ControlsFor);
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
