#include "GantroBench.h"

#include "DeviceTypes.h"
#include "VirtualBus.h"

#include <QCoreApplication>

namespace Kalvex {
namespace Bench {

namespace {

constexpr uint32_t TavioAttached = 17;
constexpr uint32_t TavioDisconnected = 18;

} // namespace

GantroBench& GantroBench::Instance()
{
    static GantroBench bench;
    return bench;
}

GantroBench::GantroBench()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
    busConnection = connect(&VirtualBus::Instance(), &VirtualBus::Changed, this, [this] { Sync(true); },
                            Qt::DirectConnection);
    Sync(false);
}

GantroBench::~GantroBench()
{
    disconnect(busConnection);
}

std::shared_ptr<SimulatedGantro> GantroBench::Table(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = tables.find(benchId);
    return found == tables.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<SimulatedGantro>> GantroBench::Tables() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<SimulatedGantro>> all;
    for (const QString& id : order)
        all.push_back(tables.at(id));
    return all;
}

QString GantroBench::MountedTavio(const QString& tableId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = mounted.find(tableId);
    return found == mounted.end() ? QString() : found->second;
}

std::shared_ptr<SimulatedGantro> GantroBench::TableBeside(const QString& tavioId) const
{
    std::shared_ptr<SimulatedGantro> first;
    std::lock_guard<std::mutex> lock(mutex);
    for (const QString& id : order) {
        const auto table = tables.at(id);
        if (!table->IsPresent())
            continue;
        const auto carried = lastCarried.find(id);
        if (carried != lastCarried.end() && carried->second == tavioId)
            return table;
        if (!first)
            first = table;
    }
    return first;
}

QString GantroBench::TavioToMount(const QString& tableId) const
{
    if (!MountedTavio(tableId).isEmpty())
        return QString();
    const std::vector<VirtualInstrument> all = VirtualBus::Instance().Instruments();
    const auto free = [&](const QString& id) {
        for (const VirtualInstrument& instrument : all) {
            if (instrument.id == id)
                return instrument.table.isEmpty();
        }
        return false;
    };
    QString last;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = lastCarried.find(tableId);
        if (found != lastCarried.end())
            last = found->second;
    }
    if (!last.isEmpty() && free(last))
        return last;
    for (const VirtualInstrument& instrument : all) {
        if ((instrument.deviceType == DeviceTypes::Tavio || instrument.deviceType == DeviceTypes::Vistro)
            && instrument.table.isEmpty())
            return instrument.id;
    }
    return QString();
}

bool GantroBench::MountTavio(const QString& tableId)
{
    const QString tavio = TavioToMount(tableId);
    return !tavio.isEmpty() && VirtualBus::Instance().Mount(tavio, tableId);
}

bool GantroBench::UnmountTavio(const QString& tableId)
{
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
    if (was != on && table->IsPresent())
        Emit(tableId, on ? TableAttached : TableDisconnected);
    emit Changed();
    return true;
}

const std::vector<GantroFault>& GantroBench::AllFaults()
{
    static const std::vector<GantroFault> all{GantroFault::ObjectOnTable, GantroFault::TavioMisaligned,
                                              GantroFault::DirtyWhiteTile, GantroFault::PositionError,
                                              GantroFault::CalibrationFails, GantroFault::PositionUnread,
                                              GantroFault::DarkWhiteReference};
    return all;
}

QString GantroBench::FaultName(GantroFault fault)
{
    switch (fault) {
    case GantroFault::ObjectOnTable: return QStringLiteral("object on the table");
    case GantroFault::TavioMisaligned: return QStringLiteral("Tavio not mounted properly");
    case GantroFault::DirtyWhiteTile: return QStringLiteral("dirty white tile");
    case GantroFault::PositionError: return QStringLiteral("position error");
    case GantroFault::CalibrationFails: return QStringLiteral("calibration fails");
    case GantroFault::PositionUnread: return QStringLiteral("position not read back");
    case GantroFault::DarkWhiteReference: return QStringLiteral("white reference too dark");
    }
    return QString();
}

void GantroBench::ClearFaults()
{
    for (const auto& table : Tables()) {
        table->SetPowered(true);
        table->SetFaultyTarget({150.0f, 330.0f});
        table->SetFaultyError(SimulatedGantro::FaultyError, 0.0f);
        table->SetFailingCalibration(1);
        for (GantroFault fault : AllFaults())
            table->SetFault(fault, false);
    }
}

void GantroBench::SetEventSink(EventSink newSink)
{
    std::lock_guard<std::mutex> lock(mutex);
    sink = std::move(newSink);
}

void GantroBench::Emit(const QString& benchId, uint32_t event)
{
    EventSink target;
    {
        std::lock_guard<std::mutex> lock(mutex);
        target = sink;
    }
    if (target)
        target(benchId, event);
}

void GantroBench::Sync(bool report)
{
    std::lock_guard<std::mutex> serial(syncMutex);
    const std::vector<VirtualInstrument> all = VirtualBus::Instance().Instruments();
    struct Seen
    {
        std::shared_ptr<SimulatedGantro> table;
        VirtualInstrument instrument;
        QString tavio; // the present Tavio on it now
        QString before;
    };
    std::vector<Seen> seen;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::map<QString, std::shared_ptr<SimulatedGantro>> kept;
        std::vector<QString> keptOrder;
        std::map<QString, QString> nowMounted;
        for (const VirtualInstrument& instrument : all) {
            if (instrument.deviceType != DeviceTypes::Gantro)
                continue;
            const auto found = tables.find(instrument.id);
            auto table = found != tables.end() && found->second->Id() == instrument.id ? found->second : nullptr;
            if (!table) {
                table = std::make_shared<SimulatedGantro>(instrument.id, instrument.serial,
                                                          QString::fromStdString(instrument.path));
                if (!instrument.present)
                    table->Unplug();
            }
            QString tavio;
            for (const VirtualInstrument& other : all) {
                if (other.table == instrument.id && other.present)
                    tavio = other.id;
            }
            const auto before = mounted.find(instrument.id);
            seen.push_back({table, instrument, tavio, before == mounted.end() ? QString() : before->second});
            if (!tavio.isEmpty())
                nowMounted[instrument.id] = tavio;
            kept[instrument.id] = table;
            keptOrder.push_back(instrument.id);
        }
        for (const Seen& s : seen) {
            if (!s.before.isEmpty() && s.before != s.tavio)
                lastCarried[s.instrument.id] = s.before;
        }
        tables = std::move(kept);
        order = std::move(keptOrder);
        mounted = std::move(nowMounted);
    }

    for (const Seen& s : seen) {
        const bool was = s.table->IsPresent();
        const bool is = s.instrument.present;
        // Replugged too quickly to see: it still left and came back.
        int& enumeration = enumerations[s.instrument.id];
        const bool replugged = was && is && enumeration != s.instrument.enumeration;
        enumeration = s.instrument.enumeration;
        // The Tavio leaves before its table and comes after it.
        if (!s.before.isEmpty() && (s.before != s.tavio || replugged)) {
            s.table->UnmountTavio();
            if (report)
                Emit(s.instrument.id, TavioDisconnected);
        }
        if (was && (!is || replugged)) {
            s.table->Unplug();
            if (report)
                Emit(s.instrument.id, TableDisconnected);
        }
        if (is) {
            s.table->Plug(QString::fromStdString(s.instrument.path));
            if ((!was || replugged) && report)
                Emit(s.instrument.id, TableAttached);
        }
        if (!s.tavio.isEmpty() && (s.before != s.tavio || replugged)) {
            s.table->MountTavio();
            if (report)
                Emit(s.instrument.id, TavioAttached);
        }
    }
    if (report)
        emit Changed();
}

} // namespace Bench
} // namespace Kalvex
