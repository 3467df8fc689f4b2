#include "BenchOperator.h"

#include "DeviceTypes.h"
#include "AutomaticOperator.h"
#include "TavioBench.h"
#include "VirtualBus.h"

namespace Kalvex::Scenario {

namespace {

int DeviceType(const QString& name)
{
    static const QHash<QString, int> types{{"Tavio", DeviceTypes::Tavio},   {"Vistro", DeviceTypes::Vistro},
                                           {"Gantro", DeviceTypes::Gantro}, {"Dialto", DeviceTypes::Dialto},
                                           {"Rolvo", DeviceTypes::Rolvo},   {"Lumeno", DeviceTypes::Lumeno}};
    return types.value(name, DeviceTypes::Unknown);
}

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

bool BenchOperator::SetUp(const Scenario& scenario, QString* error)
{
    std::vector<Bench::VirtualInstrument> instruments;
    for (const BenchInstrument& wanted : scenario.instruments) {
        Bench::VirtualInstrument instrument;
        instrument.id = wanted.id;
        instrument.deviceType = DeviceType(wanted.type);
        instrument.serial = wanted.serial;
        instrument.revision = wanted.revision;
        instrument.table = wanted.table;
        instrument.connected = wanted.plugged;
        instruments.push_back(instrument);
    }
    if (!Bench::VirtualBus::Instance().Load(instruments, error))
        return false;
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
            tavio->SlideAlongRuler(action.amount);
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
