#include "BenchOperator.h"

#include "AutomaticOperator.h"
#include "TavioBench.h"
#include "VirtualBus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Kalvex::Scenario {

namespace {

std::optional<Bench::TavioFault> TavioFaultNamed(const QString& name)
{
    for (Bench::TavioFault fault : Bench::SimulatedTavio::AllFaults()) {
        if (Bench::SimulatedTavio::FaultName(fault) == name)
            return fault;
    }
    return std::nullopt;
}

QStringList TavioFaultNames()
{
    QStringList names;
    for (Bench::TavioFault fault : Bench::SimulatedTavio::AllFaults())
        names << Bench::SimulatedTavio::FaultName(fault);
    return names;
}

} // namespace

QByteArray BenchOperator::BenchFile(const Scenario& scenario)
{
    QJsonArray instruments;
    for (const BenchInstrument& wanted : scenario.instruments) {
        QJsonObject instrument{{"id", wanted.id}, {"type", wanted.type}, {"connected", wanted.plugged}};
        if (!wanted.serial.isEmpty())
            instrument.insert("serial", wanted.serial);
        if (!wanted.revision.isEmpty())
            instrument.insert("revision", wanted.revision);
        if (!wanted.table.isEmpty())
            instrument.insert("table", wanted.table);
        instruments.append(instrument);
    }
    return QJsonDocument(QJsonObject{{"instruments", instruments}}).toJson();
}

bool BenchOperator::SetUp(const Scenario& scenario, QString* error)
{
    const QString benchError = Bench::VirtualBus::Instance().ConfigurationError();
    if (!benchError.isEmpty()) {
        if (error)
            *error = benchError;
        return false;
    }
    Bench::TavioBench& tavios = Bench::TavioBench::Instance();
    tavios.Operator().SetEnabled(scenario.automaticOperator);
    for (const BenchInstrument& wanted : scenario.instruments) {
        const auto tavio = tavios.Instrument(wanted.id);
        for (const QString& name : wanted.faults) {
            const auto fault = TavioFaultNamed(name);
            if (!tavio || !fault) {
                if (error)
                    *error = QString("instrument '%1' has no fault '%2'%3")
                                 .arg(wanted.id, name, tavio ? " (known: " + TavioFaultNames().join(", ") + ")" : "");
                return false;
            }
            tavio->SetFault(*fault, true);
        }
    }
    return true;
}

bool BenchOperator::Perform(const Action& action, const QString& instrument, QString* error)
{
    Bench::VirtualBus& bus = Bench::VirtualBus::Instance();
    if (const auto tavio = Bench::TavioBench::Instance().Instrument(instrument)) {
        using Bench::TavioPlacement;
        const QHash<QString, TavioPlacement> placements{{"placeOnTile", TavioPlacement::WhiteTile},
                                                        {"takeOffTile", TavioPlacement::InHand},
                                                        {"hangOnScreen", TavioPlacement::Screen},
                                                        {"takeOffScreen", TavioPlacement::InHand}};
        if (placements.contains(action.verb)) {
            tavio->Place(placements.value(action.verb));
            return true;
        }
        if (action.verb == "press") {
            tavio->PressButton();
            return true;
        }
        if (action.verb == "slide") {
            tavio->SlideAlongRuler(action.amount, action.durationMs);
            return true;
        }
    }
    bool done = false;
    if (action.verb == "plug")
        done = bus.Plug(instrument);
    else if (action.verb == "unplug")
        done = bus.Unplug(instrument);
    else if (action.verb == "mount")
        done = bus.Mount(instrument, action.target, error);
    else if (action.verb == "unmount")
        done = bus.Dismount(instrument);
    else if (error)
        *error = QString("'%1' cannot do '%2'").arg(instrument, action.verb);
    if (!done && error && error->isEmpty())
        *error = QString("no instrument '%1' on the bench").arg(instrument);
    return done;
}

} // namespace Kalvex::Scenario
