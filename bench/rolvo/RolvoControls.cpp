#include "RolvoControls.h"

#include "BenchPanel.h"
#include "DeviceTypes.h"
#include "RolvoBench.h"
#include "RolvoHands.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvex {
namespace Bench {

namespace {

QString FaultLabel(RolvoFault fault)
{
    switch (fault) {
    case RolvoFault::CarriageStuck: return RolvoControls::tr("carriage stuck");
    case RolvoFault::ChartSensorStuck: return RolvoControls::tr("chart sensor stuck");
    case RolvoFault::Disconnect: return RolvoControls::tr("disconnect");
    }
    return QString();
}

QString FaultHelp(RolvoFault fault)
{
    switch (fault) {
    case RolvoFault::CarriageStuck:
        return RolvoControls::tr("The carriage does not move: a move home gives up after a few seconds (80).");
    case RolvoFault::ChartSensorStuck:
        return RolvoControls::tr("The chart sensor keeps reporting what it saw when the switch went on.");
    case RolvoFault::Disconnect:
        return RolvoControls::tr("The cable comes out during the program's next request to the open reader.");
    }
    return QString();
}

} // namespace

RolvoControls::RolvoControls(std::shared_ptr<SimulatedRolvo> simulated, QWidget* parent)
    : QFrame(parent), reader(std::move(simulated))
{
    const QString id = reader->Id();
    setObjectName("rolvoControls:" + id);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);

    state = new QLabel(this);
    state->setObjectName("rolvoState:" + id);
    layout->addWidget(state);

    auto* hands = new QHBoxLayout;
    insert = new QPushButton(tr("Insert chart"), this);
    insert->setObjectName("rolvoInsertChart:" + id);
    connect(insert, &QPushButton::clicked, this, [this] { reader->InsertChart(); });
    remove = new QPushButton(tr("Remove chart"), this);
    remove->setObjectName("rolvoRemoveChart:" + id);
    connect(remove, &QPushButton::clicked, this, [this] { reader->RemoveChart(); });
    hands->addWidget(insert);
    hands->addWidget(remove);
    hands->addSpacing(12);
    hands->addWidget(new QLabel(tr("Faults:"), this));
    for (RolvoFault fault : SimulatedRolvo::AllFaults()) {
        auto* box = new QCheckBox(FaultLabel(fault), this);
        box->setObjectName("rolvoFault:" + id + ":" + SimulatedRolvo::FaultName(fault));
        box->setToolTip(FaultHelp(fault));
        connect(box, &QCheckBox::clicked, this, [this, fault](bool on) { reader->SetFault(fault, on); });
        faults[fault] = box;
        hands->addWidget(box);
    }
    hands->addSpacing(12);
    operatorHands = new QCheckBox(tr("automatic operator"), this);
    operatorHands->setObjectName("rolvoOperator:" + id);
    operatorHands->setToolTip(tr("Inserts and removes the chart as the program's step dialogs show it. "
                                 "Also switched on by KALVEX_BENCH_OPERATOR=1."));
    connect(operatorHands, &QCheckBox::clicked, this, [](bool on) { RolvoHands::Instance().SetEnabled(on); });
    hands->addWidget(operatorHands);
    hands->addStretch(1);
    layout->addLayout(hands);

    // The reader changes from many threads; the controls follow on theirs.
    connect(reader.get(), &SimulatedRolvo::Changed, this, &RolvoControls::Update, Qt::QueuedConnection);
    Update();
}

void RolvoControls::Update()
{
    state->setText(reader->Describe());
    const bool chart = reader->ChartInserted();
    insert->setEnabled(!chart);
    remove->setEnabled(chart);
    for (const auto& [fault, box] : faults)
        box->setChecked(reader->HasFault(fault));
    operatorHands->setChecked(RolvoHands::Instance().Enabled());
}

namespace {

QWidget* ControlsFor(const VirtualInstrument& instrument, QWidget* parent)
{
    auto reader = RolvoBench::Instance().Reader(instrument.id);
    return reader ? new RolvoControls(reader, parent) : nullptr;
}

const bool registered = [] {
    BenchPanel::RegisterControls(DeviceTypes::Rolvo, ControlsFor);
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
