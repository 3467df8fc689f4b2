#pragma once

#include "BenchPanel.h"
#include "SimulatedInstrument.h"
#include "VirtualBus.h"

#include <QFrame>

#include <initializer_list>
#include <map>
#include <memory>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated instrument: its state line, the person's
// hands (which the family adds) and a check box for every fault switch of
// the family's table. Every control goes through the simulated instrument,
// so tests reach the same through its API. Object names follow one scheme,
// with the family's prefix: "<prefix>Controls:<id>", "<prefix>State:<id>",
// "<prefix>Fault:<id>:<fault name>".
class InstrumentControls : public QFrame
{
    Q_OBJECT

public:
    InstrumentControls(std::shared_ptr<SimulatedInstrument> instrument, const QString& prefix, QWidget* parent);

public slots:
    // Shows the instrument as it is now (any change comes here, queued).
    void Update();

protected:
    // The row the family puts the hands in.
    QHBoxLayout* Hands() const { return hands; }
    // "<prefix><what>:<id>", the name of one of the family's controls.
    QString NameOf(const QString& what) const;
    // Adds the fault switches, perRow in a row, and shows the instrument.
    // The family calls it at the end of its constructor.
    void AddFaultSwitches(int perRow);
    // The state line; the instrument's own unless the family knows more.
    virtual QString State() const;
    // Shows what the family's own controls show of the instrument.
    virtual void Follow() {}

private:
    std::shared_ptr<SimulatedInstrument> instrument;
    const QString prefix;
    QGridLayout* layout;
    QLabel* state;
    QHBoxLayout* hands;
    std::map<QString, QCheckBox*> faults;
};

// Shows Controls under every instrument of these device types that find
// (by bench id) knows; for a static initialiser:
//   const bool registered = RegisterInstrumentControls<RolvoControls>(
//       {DeviceTypes::Rolvo}, [](const QString& id) { return RolvoBench::Instance().Reader(id); });
template <typename Controls, typename Find>
bool RegisterInstrumentControls(std::initializer_list<int> deviceTypes, Find find)
{
    for (int deviceType : deviceTypes) {
        BenchPanel::RegisterControls(deviceType, [find](const VirtualInstrument& instrument, QWidget* parent) -> QWidget* {
            auto simulated = find(instrument.id);
            return simulated ? new Controls(simulated, parent) : nullptr;
        });
    }
    return true;
}

} // namespace Bench
} // namespace Kalvex
