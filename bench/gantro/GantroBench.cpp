/*
 * Keeps one SimulatedGantro for each Gantro on the virtual bus and mirrors the bus's plugging and
 * mounting onto it as device events. The constructor gives the roster a family whose callbacks
 * create tables, forget them, apply each change through Follow and emit Changed. Follow writes
 * mounted and lastCarried under the mutex, and MountedTavio, TavioToMount and TableBeside read
 * them. Mounting and unmounting are asked of the bus, and their effect comes back through Follow.
 */
#include "GantroBench.h"

#include "DeviceTypes.h"
#include "InstrumentFirmware.h"
#include "VirtualBus.h"

namespace Kalvex {
namespace Bench {

namespace {

constexpr uint32_t TavioAttached = 17;
constexpr uint32_t TavioDisconnected = 18;

} // namespace

GantroBench::GantroBench()
{
    LiveOnApplicationThread(*this);
    BenchRoster<SimulatedGantro>::Family family;
    family.deviceTypes = {DeviceTypes::Gantro};
    // A missing firmware option becomes 0, which the SimulatedGantro constructor replaces with its
    // own default. An instrument the bus lists as absent starts unplugged.
    family.make = [](const VirtualInstrument& instrument) {
        auto table = std::make_shared<SimulatedGantro>(instrument.id, instrument.serial,
                                                       QString::fromStdString(instrument.path),
                                                       GantroFirmwareOption(instrument.firmware).value_or(0));
        if (!instrument.present)
            table->Unplug();
        return table;
    };
    // Only the mounted entry goes; lastCarried keeps the table's last Tavio.
    family.drop = [this](const std::shared_ptr<SimulatedGantro>&, const QString& id, bool, bool) {
        std::lock_guard<std::mutex> lock(mutex);
        mounted.erase(id);
    };
    family.follow = [this](const BenchRoster<SimulatedGantro>::Change& change, bool report) { Follow(change, report); };
    // Changed is emitted only when the roster asks for reports.
    family.after = [this](bool, bool report) {
        if (report)
            emit Changed();
    };
    roster.Follow(std::move(family));
}

QString GantroBench::MountedTavio(const QString& tableId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = mounted.find(tableId);
    return found == mounted.end() ? QString() : found->second;
}

// Example: present tables A then B, with lastCarried B = t1. TableBeside(t1) gives B and
// TableBeside(t2) gives A. Absent tables are never returned.
std::shared_ptr<SimulatedGantro> GantroBench::TableBeside(const QString& tavioId) const
{
    std::shared_ptr<SimulatedGantro> first;
    const auto tables = Tables();
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& table : tables) {
        if (!table->IsPresent())
            continue;
        const auto carried = lastCarried.find(table->Id());
        if (carried != lastCarried.end() && carried->second == tavioId)
            return table;
        if (!first)
            first = table;
    }
    return first;
}

QString GantroBench::TavioToMount(const QString& tableId) const
{
    const std::vector<VirtualInstrument> all = VirtualBus::Instance().Instruments();
    // One lying free that the bus's mount rules let onto this table.
    const auto mayMount = [&](const VirtualInstrument& instrument) {
        return instrument.table.isEmpty() && MountProblem(all, instrument, tableId).isEmpty();
    };
    // The last-carried Tavio wins over bus order, provided it still lies free and passes
    // MountProblem. The lock is dropped before that check runs.
    QString last;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = lastCarried.find(tableId);
        if (found != lastCarried.end())
            last = found->second;
    }
    for (const VirtualInstrument& instrument : all) {
        if (instrument.id == last && mayMount(instrument))
            return last;
    }
    for (const VirtualInstrument& instrument : all) {
        if (mayMount(instrument))
            return instrument.id;
    }
    return QString();
}

bool GantroBench::MountTavio(const QString& tableId)
{
    const QString tavio = TavioToMount(tableId);
    // An empty choice returns false without asking the bus. The bench's maps change only when the
    // bus reports the mount back through Follow.
    return !tavio.isEmpty() && VirtualBus::Instance().Mount(tavio, tableId);
}

bool GantroBench::UnmountTavio(const QString& tableId)
{
    // Dismounts the first instrument on this table in bus order; false when the table carries
    // none.
    for (const VirtualInstrument& instrument : VirtualBus::Instance().Instruments()) {
        if (instrument.table == tableId)
            return VirtualBus::Instance().Dismount(instrument.id);
    }
    return false;
}

bool GantroBench::SetPower(const QString& tableId, bool on)
{
    const auto table = Table(tableId);
    if (!table)
        return false;
    const bool was = table->IsPowered();
    table->SetPowered(on);
    // Events go out only on a real change of power to a plugged-in table, while Changed is emitted
    // for every call on a known id.
    if (was != on && table->IsPresent())
        events.Emit(tableId, on ? TableAttached : TableDisconnected);
    emit Changed();
    return true;
}

void GantroBench::ClearFaults()
{
    for (const auto& table : Tables()) {
        table->SetPowered(true);
        table->SetFaultyTarget({150.0f, 330.0f});
        table->SetFaultyError(SimulatedGantro::FaultyError, 0.0f);
        // This also restarts the calibration count, so with attempt 1 the first calibration after
        // switching CalibrationFails on is the failing one.
        table->SetFailingCalibration(1);
        table->ClearFaults();
    }
}

void GantroBench::Follow(const BenchRoster<SimulatedGantro>::Change& change, bool report)
{
    const QString id = change.now.id;
    QString tavio; // the present Tavio on it now
    // If several present Tavios name this table, the last one in bus order is taken.
    for (const VirtualInstrument& other : *change.bus) {
        if (other.table == id && other.present)
            tavio = other.id;
    }
    QString before;
    {
        std::lock_guard<std::mutex> lock(mutex);
        before = mounted.count(id) ? mounted.at(id) : QString();
        // Example: before t1, now none: lastCarried[id] becomes t1 and mounted[id] is erased.
        // Before t1, now t1: lastCarried is left alone.
        if (!before.isEmpty() && before != tavio)
            lastCarried[id] = before;
        if (tavio.isEmpty())
            mounted.erase(id);
        else
            mounted[id] = tavio;
    }
    const auto& table = change.instrument;
    // A renewed change replays unmount and mount even for the same Tavio, so the simulation drops
    // its Tavio session and takes the Tavio again.
    if (!before.isEmpty() && (before != tavio || change.renewed)) {
        table->UnmountTavio();
        if (report)
            events.Emit(id, TavioDisconnected);
    }
    if (change.Left()) {
        table->Unplug();
        if (report)
            events.Emit(id, TableDisconnected);
    }
    if (change.Is()) {
        // Plug runs on every change that leaves the table on the bus, refreshing its path. The
        // attach event is only for a table that just came.
        table->Plug(QString::fromStdString(change.now.path));
        if (change.Came() && report)
            events.Emit(id, TableAttached);
    }
    if (!tavio.isEmpty() && (before != tavio || change.renewed)) {
        table->MountTavio();
        if (report)
            events.Emit(id, TavioAttached);
    }
}

} // namespace Bench
} // namespace Kalvex
