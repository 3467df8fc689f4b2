#include "InstrumentControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace Kalvex {
namespace Bench {

InstrumentControls::InstrumentControls(std::shared_ptr<SimulatedInstrument> simulated, const QString& prefix,
                                       QWidget* parent)
    : QFrame(parent), instrument(std::move(simulated)), prefix(prefix)
{
    setObjectName(NameOf("Controls"));
    setFrameShape(QFrame::StyledPanel);
    layout = new QGridLayout(this);
    // Compact rows, so that a bench of every family fits a small screen.
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setVerticalSpacing(2);
    state = new QLabel(this);
    state->setObjectName(NameOf("State"));
    layout->addWidget(state, 0, 0, 1, -1);
    hands = new QHBoxLayout;
    hands->setSpacing(6);
    layout->addLayout(hands, 1, 0, 1, -1);
}

QString InstrumentControls::NameOf(const QString& what) const
{
    return prefix + what + ":" + instrument->Id();
}

void InstrumentControls::AddFaultSwitches(int perRow)
{
    const FaultSwitches& table = instrument->Faults();
    if (!table.Rows().empty())
        layout->addWidget(new QLabel(tr("Faults:"), this), 2, 0, Qt::AlignTop);
    int index = 0;
    for (const FaultSwitch& row : table.Rows()) {
        const QString name = QString::fromLatin1(row.name);
        auto* box = new QCheckBox(FaultSwitches::Label(row), this);
        box->setObjectName(NameOf("Fault") + ":" + name);
        box->setToolTip(QString::fromUtf8(row.help));
        connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
            instrument->SetFaultNamed(name, on);
            Update();
        });
        faults[name] = box;
        layout->addWidget(box, 2 + index / perRow, 1 + index % perRow);
        ++index;
    }
    layout->setColumnStretch(perRow + 1, 1);

    // The instrument changes from many threads; the controls follow on theirs.
    connect(instrument.get(), &SimulatedInstrument::Changed, this, &InstrumentControls::Update, Qt::QueuedConnection);
    Update();
}

QString InstrumentControls::State() const
{
    return instrument->StateText();
}

void InstrumentControls::Update()
{
    state->setText(State());
    for (const auto& [name, box] : faults)
        box->setChecked(instrument->FaultNamed(name));
    Follow();
}

} // namespace Bench
} // namespace Kalvex
