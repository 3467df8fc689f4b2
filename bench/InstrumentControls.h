#pragma once

#include "BenchPanel.h"
#include "SimulatedInstrument.h"
#include "VirtualBus.h"

#include <QFrame>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated instrument: its state line, a row of the
// person's hands (which the family adds) and a check box for every fault
// switch of the family's table. Every control goes through the simulated
// instrument, so tests reach the same through its API, and each follows it
// after every change. Object names follow one scheme, with the family's
// prefix: "<prefix>Controls:<id>", "<prefix>State:<id>", "<prefix><what>:<id>"
// for a hand, "<prefix>Fault:<id>:<fault name>".
//
//   auto* row = new InstrumentControls(reader, "rolvo", parent);
//   row->AddButton("InsertChart", "Insert chart", [reader] { reader->InsertChart(); },
//                  [reader] { return !reader->ChartInserted(); });
//   row->AddFaultSwitches(3);
class InstrumentControls : public QFrame
{
    Q_OBJECT

public:
    using Choices = std::vector<std::pair<QString, int>>; // text and value

    InstrumentControls(std::shared_ptr<SimulatedInstrument> instrument, const QString& prefix, QWidget* parent);

    // The hands, left to right. enabled and current, where given, are asked
    // again after every change of the instrument.
    QPushButton* AddButton(const QString& what, const QString& text, std::function<void()> clicked,
                           std::function<bool()> enabled = {});
    QComboBox* AddChoice(const QString& what, const QString& label, const Choices& choices,
                         std::function<int()> current, std::function<void(int value)> chosen,
                         std::function<bool()> enabled = {});
    QCheckBox* AddSwitch(const QString& what, const QString& text, std::function<bool()> current,
                         std::function<void(bool on)> clicked);
    // The row the hands are in, for anything else.
    QHBoxLayout* Hands() const { return hands; }
    // Adds the fault switches, perRow in a row, after the hands, and shows
    // the instrument; follow, where given, shows more of it after every change.
    void AddFaultSwitches(int perRow, std::function<void()> follow = {});
    // "<prefix><what>:<id>", the name of one of the family's controls.
    QString NameOf(const QString& what) const;

public slots:
    // Shows the instrument as it is now (any change comes here, queued).
    void Update();

private:
    std::shared_ptr<SimulatedInstrument> instrument;
    const QString prefix;
    QGridLayout* layout;
    QLabel* state;
    QHBoxLayout* hands;
    std::map<QString, QCheckBox*> faults;
    std::vector<std::function<void()>> followers;
};

// Shows make(instrument, parent) under every instrument of these device
// types that the family's bench (a FamilyBench) knows; for a static initialiser:
//   const bool registered = RegisterInstrumentControls<RolvoBench>({DeviceTypes::Rolvo}, RolvoControls);
template <typename Bench, typename Make>
bool RegisterInstrumentControls(std::initializer_list<int> deviceTypes, Make make)
{
    for (int deviceType : deviceTypes) {
        BenchPanel::RegisterControls(deviceType, [make](const VirtualInstrument& instrument, QWidget* parent) {
            auto simulated = Bench::Instance().Instrument(instrument.id);
            return simulated ? static_cast<QWidget*>(make(simulated, parent)) : nullptr;
        });
    }
    return true;
}

} // namespace Bench
} // namespace Kalvex
