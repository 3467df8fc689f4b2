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

void GantroBench::ClearFaults()
{
    for (const auto& table : Tables()) {
        for (GantroFault fault : {GantroFault::ObjectOnTable, GantroFault::TavioMisaligned,
                                  GantroFault::DirtyWhiteTile, GantroFault::PositionError,
                                  GantroFault::CalibrationFails})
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
        tables = std::move(kept);
        order = std::move(keptOrder);
        mounted = std::move(nowMounted);
    }

    for (const Seen& s : seen) {
        const bool was = s.table->IsPresent();
        const bool is = s.instrument.present;
        // The Tavio leaves before its table and comes after it.
        if (!s.before.isEmpty() && s.before != s.tavio) {
            s.table->UnmountTavio();
            if (report)
                Emit(s.instrument.id, TavioDisconnected);
        }
        if (was && !is) {
            s.table->Unplug();
            if (report)
                Emit(s.instrument.id, TableDisconnected);
        } else if (is) {
            s.table->Plug(QString::fromStdString(s.instrument.path));
            if (!was && report)
                Emit(s.instrument.id, TableAttached);
        }
        if (!s.tavio.isEmpty() && s.before != s.tavio) {
            s.table->MountTavio();
            if (report)
                Emit(s.instrument.id, TavioAttached);
        }
    }
}

} // namespace Bench
} // namespace Kalvex
