/*
 * Builds and drives the virtual bench for a scenario. BenchFile turns the scenario's instruments
 * into the bench's JSON. SetUp checks the bus configuration, loads the instrument modules, then
 * applies automatic-operator mode, fault switches and stored memory to each instrument. Perform
 * sends each action to the instrument's family first and falls back to the bus's plug and mount
 * calls. SetUp stops at the first problem, and switches set before it stay set.
 */
#include "BenchOperator.h"

#include "InstrumentActions.h"
#include "TavioBench.h"
#include "VirtualBus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Kalvex::Scenario {

QByteArray BenchOperator::BenchFile(const Scenario& scenario)
{
    QJsonArray instruments;
    for (const BenchInstrument& wanted : scenario.instruments) {
        // Optional fields are left out when empty instead of being written as empty strings.
        QJsonObject instrument{{"id", wanted.id}, {"type", wanted.type}, {"connected", wanted.plugged}};
        if (!wanted.serial.isEmpty())
            instrument.insert("serial", wanted.serial);
        if (!wanted.revision.isEmpty())
            instrument.insert("revision", wanted.revision);
        if (!wanted.firmware.isEmpty())
            instrument.insert("firmware", wanted.firmware);
        if (!wanted.table.isEmpty())
            instrument.insert("table", wanted.table);
        instruments.append(instrument);
    }
    return QJsonDocument(QJsonObject{{"instruments", instruments}}).toJson();
}

bool BenchOperator::SetUp(const Scenario& scenario, QString* error)
{
    // Checked before any module is loaded, so a bad bus configuration fails with its own message.
    const QString benchError = Bench::VirtualBus::Instance().ConfigurationError();
    if (!benchError.isEmpty()) {
        if (error)
            *error = benchError;
        return false;
    }
    Bench::LoadInstrumentModules();
    for (const auto& family : Bench::RegisteredInstrumentActions())
        family->SetAutomaticOperator(scenario.automaticOperator);
    for (const BenchInstrument& wanted : scenario.instruments) {
        const auto family = Bench::InstrumentActionsFor(wanted.id);
        for (const QString& name : wanted.faults) {
            // A missing family or an unknown fault name fails the setup. When the family exists,
            // the message lists the fault names it does know.
            if (!family || !family->SetFault(wanted.id, name, true)) {
                if (error)
                    *error = QString("instrument '%1' has no fault '%2'%3")
                                 .arg(wanted.id, name,
                                      family ? " (known: " + family->FaultNames().join(", ") + ")" : "");
                return false;
            }
        }
        // After the switches: switching the damage replaces the memory.
        if (!wanted.storedData.isEmpty()) {
            // Stored data can only be loaded into an instrument the Tavio bench knows under this
            // id.
            const auto tavio = Bench::TavioBench::Instance().Instrument(wanted.id);
            if (!tavio) {
                if (error)
                    *error = QString("instrument '%1' has no stored data to load").arg(wanted.id);
                return false;
            }
            tavio->LoadMemory(wanted.storedData);
        }
    }
    return true;
}

bool BenchOperator::Perform(const Action& action, const QString& instrument, QString* error)
{
    // The automatic operator's hands leave every instrument (what waits for
    // the person from now on stays waiting) or come back.
    if (action.verb == "handsOff" || action.verb == "handsOn") {
        for (const auto& family : Bench::RegisteredInstrumentActions())
            family->SetAutomaticOperator(action.verb == "handsOn");
        return true;
    }
    // The family gets the first try at every verb. Only when there is no family, or it declines,
    // are the bus verbs below tried.
    if (const auto family = Bench::InstrumentActionsFor(instrument);
        family && family->Perform(instrument, {action.verb, action.amount, action.durationMs, action.target}))
        return true;
    Bench::VirtualBus& bus = Bench::VirtualBus::Instance();
    bool done = false;
    if (action.verb == "plug")
        done = bus.Plug(instrument);
    else if (action.verb == "unplug")
        done = bus.Unplug(instrument);
    else if (action.verb == "replug")
        done = bus.Replug(instrument);
    else if (action.verb == "mount")
        done = bus.Mount(instrument, action.target, error);
    else if (action.verb == "unmount")
        done = bus.Dismount(instrument);
    else if (error)
        *error = QString("'%1' cannot do '%2'").arg(instrument, action.verb);
    // The generic message is used only when nothing more specific was set; for example, "plug" of
    // an id the bus does not have ends here.
    if (!done && error && error->isEmpty())
        *error = QString("no instrument '%1' on the bench").arg(instrument);
    return done;
}

} // namespace Kalvex::Scenario
