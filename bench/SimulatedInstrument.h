#pragma once

// What every simulated instrument of the bench has, whatever its family:
// its bench id and the serial number it gives, a change signal, one line
// of state for the panel, and its fault switches.
//
// A family declares its fault switches once, as one table:
//
//   enum class RolvoFault { CarriageStuck, ChartSensorStuck, Disconnect };
//   const FaultTable<RolvoFault>& RolvoFaults()
//   {
//       static const FaultTable<RolvoFault> table{
//           {RolvoFault::CarriageStuck, "carriage stuck", "The carriage does not move: ..."},
//           ...};
//       return table;
//   }
//
// The name is the switch's name in bench and scenario files and, unless the
// row gives another, its label in the panel; the help is the label's tool
// tip. Lookups by name, the scenario verbs and the panel's check boxes are
// all built from that table. The signature, where a row has one, is a
// regular expression for the developer text of the failed step the switch
// makes the suite report, so that a customer's report can be replayed with
// the switches it shows (kalvex-scenario from-report); a switch without one
// is never inferred from a report.

#include "Locked.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <set>
#include <vector>

namespace Kalvex {
namespace Bench {

// One fault switch, its value as a number.
struct FaultSwitch
{
    int value = 0;
    const char* name = "";       // in bench and scenario files
    const char* help = "";       // the tool tip of its check box in the panel
    const char* label = nullptr; // the check box's text; null: the name
    const char* signature = nullptr; // what a failed step reports with it on (a regular expression); null: nothing told
};

// A family's fault switches, in the panel's order.
class FaultSwitches
{
public:
    explicit FaultSwitches(std::vector<FaultSwitch> rows) : rows(std::move(rows)) {}

    const std::vector<FaultSwitch>& Rows() const { return rows; }
    QStringList Names() const;
    // The switch with this name in bench and scenario files; null for none.
    const FaultSwitch* Find(const QString& name) const;
    const FaultSwitch* Find(int value) const;
    static QString Label(const FaultSwitch& row) { return QString::fromUtf8(row.label ? row.label : row.name); }

private:
    std::vector<FaultSwitch> rows;
};

// The same, with the family's own fault type.
template <typename Fault>
class FaultTable : public FaultSwitches
{
public:
    struct Row
    {
        Fault value;
        const char* name;
        const char* help;
        const char* signature = nullptr;
        const char* label = nullptr;
    };

    FaultTable(std::initializer_list<Row> rows) : FaultSwitches(Untyped(rows)) {}

    std::vector<Fault> All() const
    {
        std::vector<Fault> all;
        for (const FaultSwitch& row : Rows())
            all.push_back(Fault(row.value));
        return all;
    }
    QString Name(Fault fault) const
    {
        const FaultSwitch* row = Find(int(fault));
        return row ? QString::fromLatin1(row->name) : QString();
    }

private:
    static std::vector<FaultSwitch> Untyped(std::initializer_list<Row> rows)
    {
        std::vector<FaultSwitch> untyped;
        for (const Row& row : rows)
            untyped.push_back({int(row.value), row.name, row.help, row.label, row.signature});
        return untyped;
    }
};

// Switches one of a family's faults on or off in the set of those that are
// on; false when it already was so.
template <typename Fault>
bool SwitchFault(std::set<Fault>& faults, Fault fault, bool on)
{
    return on ? faults.insert(fault).second : faults.erase(fault) > 0;
}

class SimulatedInstrument : public QObject
{
    Q_OBJECT

public:
    SimulatedInstrument(const QString& id, const QString& serial) : id(id), serial(serial) {}

    // Its name on the bench ("tavio", "gantro-2").
    QString Id() const { return id; }
    // The serial number as the instrument itself gives it, which the panel shows.
    QString SerialText() const { return serial; }
    // One line for the panel: presence, session, what it does.
    virtual QString StateText() const = 0;

    virtual const FaultSwitches& Faults() const = 0;
    // By the switch's name in bench and scenario files; false for none.
    bool SetFaultNamed(const QString& name, bool on);
    bool FaultNamed(const QString& name) const;
    // Switches every fault off.
    void ClearFaults();

signals:
    // Any change of its state, on the changing thread.
    void Changed();

protected:
    // The family's own switch, by its table value.
    virtual void SetFaultValue(int value, bool on) = 0;
    virtual bool FaultValue(int value) const = 0;

    const QString id;
    const QString serial;
};

} // namespace Bench
} // namespace Kalvex
