#include "LumenoBench.h"

#include "DeviceTypes.h"
#include "VirtualBus.h"

#include <QCoreApplication>

namespace Kalvex {
namespace Bench {

LumenoBench& LumenoBench::Instance()
{
    static LumenoBench bench;
    return bench;
}

LumenoBench::LumenoBench()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
    busConnection = connect(&VirtualBus::Instance(), &VirtualBus::Changed, this, [this] { Sync(); },
                            Qt::DirectConnection);
    Sync();
}

LumenoBench::~LumenoBench()
{
    disconnect(busConnection);
}

std::shared_ptr<SimulatedLumeno> LumenoBench::Instrument(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = instruments.find(benchId);
    return found == instruments.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<SimulatedLumeno>> LumenoBench::Instruments() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<SimulatedLumeno>> all;
    for (const QString& id : order)
        all.push_back(instruments.at(id));
    return all;
}

std::shared_ptr<SimulatedLumeno> LumenoBench::FirstPresent(int vendorId, int productId) const
{
    std::vector<std::pair<std::shared_ptr<SimulatedLumeno>, std::pair<int, int>>> candidates;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const QString& id : order)
            candidates.emplace_back(instruments.at(id), ids.at(id));
    }
    for (const auto& [lumeno, usb] : candidates) {
        if (usb == std::make_pair(vendorId, productId) && lumeno->IsPresent())
            return lumeno;
    }
    return nullptr;
}

void LumenoBench::Sync()
{
    std::lock_guard<std::mutex> serial(syncMutex);
    const std::vector<VirtualInstrument> all = VirtualBus::Instance().Instruments();
    std::vector<std::pair<std::shared_ptr<SimulatedLumeno>, VirtualInstrument>> seen;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::map<QString, std::shared_ptr<SimulatedLumeno>> kept;
        std::vector<QString> keptOrder;
        std::map<QString, std::pair<int, int>> keptIds;
        for (const VirtualInstrument& instrument : all) {
            if (instrument.deviceType != DeviceTypes::Lumeno)
                continue;
            const auto found = instruments.find(instrument.id);
            std::shared_ptr<SimulatedLumeno> lumeno = found != instruments.end() ? found->second : nullptr;
            if (!lumeno) {
                lumeno = std::make_shared<SimulatedLumeno>(instrument.id, instrument.serial, instrument.revision,
                                                           QString::fromStdString(instrument.path));
                connect(lumeno.get(), &SimulatedLumeno::Changed, this, &LumenoBench::InstrumentsChanged,
                        Qt::DirectConnection);
                changed = true;
            }
            const UsbIds registered = IdsOfDeviceType(DeviceTypes::Lumeno);
            keptIds[instrument.id] = {instrument.vendorId ? instrument.vendorId : registered.vendorId,
                                      instrument.productId ? instrument.productId : registered.productId};
            kept[instrument.id] = lumeno;
            keptOrder.push_back(instrument.id);
            seen.emplace_back(lumeno, instrument);
        }
        changed = changed || kept.size() != instruments.size();
        instruments = std::move(kept);
        order = std::move(keptOrder);
        ids = std::move(keptIds);
    }
    for (const auto& [lumeno, instrument] : seen)
        lumeno->SetPresent(instrument.present, QString::fromStdString(instrument.path), instrument.enumeration);
    if (changed)
        emit InstrumentsChanged();
}

} // namespace Bench
} // namespace Kalvex
