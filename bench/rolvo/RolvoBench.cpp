#include "RolvoBench.h"

#include "DeviceTypes.h"
#include "VirtualBus.h"

#include <QCoreApplication>

namespace Kalvex {
namespace Bench {

RolvoBench& RolvoBench::Instance()
{
    static RolvoBench bench;
    return bench;
}

RolvoBench::RolvoBench()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
    busConnection = connect(&VirtualBus::Instance(), &VirtualBus::Changed, this, [this] { Sync(); },
                            Qt::DirectConnection);
    Sync();
}

RolvoBench::~RolvoBench()
{
    disconnect(busConnection);
}

std::shared_ptr<SimulatedRolvo> RolvoBench::Reader(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = readers.find(benchId);
    return found == readers.end() ? nullptr : found->second;
}

std::shared_ptr<SimulatedRolvo> RolvoBench::ReaderAt(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    for (const auto& reader : Readers()) {
        if (reader->IsPresent() && reader->Path() == path)
            return reader;
    }
    return nullptr;
}

std::vector<std::shared_ptr<SimulatedRolvo>> RolvoBench::Readers() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<SimulatedRolvo>> all;
    for (const QString& id : order)
        all.push_back(readers.at(id));
    return all;
}

void RolvoBench::ClearFaults()
{
    for (const auto& reader : Readers()) {
        for (RolvoFault fault : SimulatedRolvo::AllFaults())
            reader->SetFault(fault, false);
    }
}

void RolvoBench::Sync()
{
    std::lock_guard<std::mutex> serial(syncMutex);
    const std::vector<VirtualInstrument> all = VirtualBus::Instance().Instruments();
    std::vector<std::pair<std::shared_ptr<SimulatedRolvo>, VirtualInstrument>> seen;
    bool added = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::map<QString, std::shared_ptr<SimulatedRolvo>> kept;
        std::vector<QString> keptOrder;
        for (const VirtualInstrument& instrument : all) {
            if (instrument.deviceType != DeviceTypes::Rolvo)
                continue;
            const auto found = readers.find(instrument.id);
            auto reader = found != readers.end() ? found->second : nullptr;
            if (!reader) {
                reader = std::make_shared<SimulatedRolvo>(instrument.id, instrument.serial,
                                                          QString::fromStdString(instrument.path));
                added = true;
            }
            seen.emplace_back(reader, instrument);
            kept[instrument.id] = reader;
            keptOrder.push_back(instrument.id);
        }
        added = added || keptOrder != order;
        readers = std::move(kept);
        order = std::move(keptOrder);
    }
    // Outside the lock: the readers tell their watchers.
    for (const auto& [reader, instrument] : seen) {
        const QString path = QString::fromStdString(instrument.path);
        if (instrument.present && (!reader->IsPresent() || reader->Path() != path ||
                                   reader->Enumeration() != instrument.enumeration))
            reader->Plug(path, instrument.enumeration);
        else if (!instrument.present && reader->IsPresent())
            reader->Unplug();
    }
    if (added)
        emit ReadersChanged();
}

} // namespace Bench
} // namespace Kalvex
