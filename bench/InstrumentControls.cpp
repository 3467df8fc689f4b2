/*
 * Builds the panel row for one simulated instrument in a grid: a state line, a row of hands and a
 * block of fault check boxes. Each control keeps a follower closure that reads the instrument
 * again, and Update runs every follower after each Changed signal of the instrument, queued to
 * this widget's thread. Call the Add methods for the hands first, then AddFaultSwitches, which
 * closes the hands row and connects the updates.
 */
#include "InstrumentControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Kalvex {
namespace Bench {

InstrumentControls::InstrumentControls(std::shared_ptr<SimulatedInstrument> simulated, const QString& prefix,
                                       QWidget* parent)
    : QFrame(parent), instrument(std::move(simulated)), prefix(prefix)
{
    // With prefix "rolvo" and instrument id "R1", this gives "rolvoControls:R1".
    setObjectName(NameOf("Controls"));
    setFrameShape(QFrame::StyledPanel);
    layout = new QGridLayout(this);
    // Compact rows, so that a bench of every family fits a small screen.
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setVerticalSpacing(2);
    state = new QLabel(this);
    state->setObjectName(NameOf("State"));
    // The state line takes row 0 across every column; a span of -1 runs it to the right edge of
    // the grid.
    layout->addWidget(state, 0, 0, 1, -1);
    hands = new QHBoxLayout;
    hands->setSpacing(6);
    layout->addLayout(hands, 1, 0, 1, -1);
}

QString InstrumentControls::NameOf(const QString& what) const
{
    // The instrument pointer is used here, so the constructor needs a non-null instrument.
    return prefix + what + ":" + instrument->Id();
}

QPushButton* InstrumentControls::AddButton(const QString& what, const QString& text, std::function<void()> clicked,
                                           std::function<bool()> enabled)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(NameOf(what));
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    // Without an enabled function, the button keeps its enabled state and gets no follower.
    if (enabled)
        followers.push_back([button, enabled] { button->setEnabled(enabled()); });
    hands->addWidget(button);
    return button;
}

QComboBox* InstrumentControls::AddChoice(const QString& what, const QString& label, const Choices& choices,
                                         std::function<int()> current, std::function<void(int value)> chosen,
                                         std::function<bool()> enabled)
{
    auto* box = new QComboBox(this);
    box->setObjectName(NameOf(what));
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    // activated is emitted only on a user's choice, so the follower's setCurrentIndex never calls
    // chosen back.
    connect(box, QOverload<int>::of(&QComboBox::activated), this,
            [box, chosen](int index) { chosen(box->itemData(index).toInt()); });
    followers.push_back([box, current, enabled] {
        // When current() returns a value that is not in the list, findData gives -1 and the box
        // shows no selection.
        box->setCurrentIndex(box->findData(current()));
        if (enabled)
            box->setEnabled(enabled());
    });
    hands->addWidget(new QLabel(label, this));
    hands->addWidget(box);
    return box;
}

QCheckBox* InstrumentControls::AddSwitch(const QString& what, const QString& text, std::function<bool()> current,
                                         std::function<void(bool on)> clicked)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(NameOf(what));
    // clicked is used rather than toggled, so the follower's setChecked does not write back to the
    // instrument.
    connect(box, &QCheckBox::clicked, this, std::move(clicked));
    followers.push_back([box, current] { box->setChecked(current()); });
    hands->addWidget(box);
    return box;
}

void InstrumentControls::AddFaultSwitches(int perRow, std::function<void()> follow)
{
    // The stretch pushes the hands to the left, so a hand added after this call lands to the right
    // of the gap.
    hands->addStretch(1);
    if (follow)
        followers.push_back(std::move(follow));
    const FaultSwitches& table = instrument->Faults();
    // The "Faults:" label appears only when the table has rows; it sits in column 0 beside the
    // first row of switches.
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
        // With perRow 3, the fifth switch (index 4) goes to grid row 3, column 2.
        layout->addWidget(box, 2 + index / perRow, 1 + index % perRow);
        ++index;
    }
    // Stretching the column after the last switch column keeps the switches packed to the left.
    layout->setColumnStretch(perRow + 1, 1);

    // The instrument changes from many threads; the controls follow on theirs.
    connect(instrument.get(), &SimulatedInstrument::Changed, this, &InstrumentControls::Update, Qt::QueuedConnection);
    // Shows the instrument's current state at once, without waiting for its first change.
    Update();
}

void InstrumentControls::Update()
{
    // The fault boxes and followers are set from the instrument, so a click that SetFaultNamed
    // refused is shown unchecked again.
    state->setText(instrument->StateText());
    for (const auto& [name, box] : faults)
        box->setChecked(instrument->FaultNamed(name));
    for (const auto& follow : followers)
        follow();
}

} // namespace Bench
} // namespace Kalvex
