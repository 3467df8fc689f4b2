/*
 * Finds fault switch rows by name or value, searching in the panel's order, and drives a family's
 * own switches through those rows.
 */
#include "SimulatedInstrument.h"

namespace Kalvex {
namespace Bench {

QStringList FaultSwitches::Names() const
{
    QStringList names;
    for (const FaultSwitch& row : rows)
        names << QString::fromLatin1(row.name);
    return names;
}

const FaultSwitch* FaultSwitches::Find(const QString& name) const
{
    for (const FaultSwitch& row : rows) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

const FaultSwitch* FaultSwitches::Find(int value) const
{
    // With duplicate values, the first row in the table wins.
    for (const FaultSwitch& row : rows) {
        if (row.value == value)
            return &row;
    }
    return nullptr;
}

bool SimulatedInstrument::SetFaultNamed(const QString& name, bool on)
{
    const FaultSwitch* row = Faults().Find(name);
    // An unknown name changes nothing and returns false.
    if (row)
        SetFaultValue(row->value, on);
    return row != nullptr;
}

void SimulatedInstrument::ClearFaults()
{
    // Only switches that have a row in the table are cleared.
    for (const FaultSwitch& row : Faults().Rows())
        SetFaultValue(row.value, false);
}

bool SimulatedInstrument::FaultNamed(const QString& name) const
{
    const FaultSwitch* row = Faults().Find(name);
    // An unknown name reads as off.
    return row && FaultValue(row->value);
}

} // namespace Bench
} // namespace Kalvex
