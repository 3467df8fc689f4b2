#include "LumenoControls.h"

#include "BenchPanel.h"
#include "DeviceTypes.h"
#include "LumenoBench.h"
#include "VirtualBus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace Kalvex {
namespace Bench {

namespace {

QString FaultHelp(LumenoFault fault)
{
    switch (fault) {
    case LumenoFault::AccessRefused: return LumenoControls::tr("Neither access code opens it: opening answers -2.");
    case LumenoFault::RefreshUnmeasurable:
        return LumenoControls::tr("A CRT's refresh rate cannot be measured: the calibration answers -200.");
    case LumenoFault::DriftingSensor:
        return LumenoControls::tr("Its red and blue channels drift apart with every measurement after a calibration.");
    case LumenoFault::DisconnectMeasuring:
        return LumenoControls::tr("The cable comes out during the next measurement.");
    }
    return QString();
}

} // namespace

LumenoControls::LumenoControls(std::shared_ptr<SimulatedLumeno> simulated, QWidget* parent)
    : QFrame(parent), lumeno(std::move(simulated))
{
    const QString id = lumeno->Id();
    setObjectName("lumenoControls:" + id);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);

    state = new QLabel(this);
    state->setObjectName("lumenoState:" + id);
    layout->addWidget(state, 0, 0, 1, -1);

    auto* hands = new QHBoxLayout;
    place = new QComboBox(this);
    place->setObjectName("lumenoPlace:" + id);
    place->addItem(tr("loose in the room"), int(LumenoPlacement::Loose));
    place->addItem(tr("on a plan surface (covered)"), int(LumenoPlacement::Covered));
    place->addItem(tr("hanging on the screen"), int(LumenoPlacement::Screen));
    connect(place, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { lumeno->Place(LumenoPlacement(place->itemData(index).toInt())); });
    hands->addWidget(new QLabel(tr("Place:"), this));
    hands->addWidget(place);
    hands->addStretch(1);
    layout->addLayout(hands, 1, 0, 1, -1);

    layout->addWidget(new QLabel(tr("Faults:"), this), 2, 0, Qt::AlignTop);
    int index = 0;
    for (LumenoFault fault : SimulatedLumeno::AllFaults()) {
        auto* box = new QCheckBox(SimulatedLumeno::FaultName(fault), this);
        box->setObjectName("lumenoFault:" + id + ":" + SimulatedLumeno::FaultName(fault));
        box->setToolTip(FaultHelp(fault));
        connect(box, &QCheckBox::clicked, this, [this, fault](bool on) { lumeno->SetFault(fault, on); });
        faults[fault] = box;
        layout->addWidget(box, 2, 1 + index++);
    }
    layout->setColumnStretch(index + 1, 1);

    // The instrument changes from many threads; the controls follow on theirs.
    connect(lumeno.get(), &SimulatedLumeno::Changed, this, &LumenoControls::Update, Qt::QueuedConnection);
    Update();
}

void LumenoControls::Update()
{
    state->setText(lumeno->StateText());
    place->setCurrentIndex(place->findData(int(lumeno->Placement())));
    for (const auto& [fault, box] : faults)
        box->setChecked(lumeno->Fault(fault));
}

namespace {

const bool registered = [] {
    BenchPanel::RegisterControls(DeviceTypes::Lumeno, [](const VirtualInstrument& instrument, QWidget* parent) {
        auto lumeno = LumenoBench::Instance().Instrument(instrument.id);
        return lumeno ? static_cast<QWidget*>(new LumenoControls(lumeno, parent)) : nullptr;
    });
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
