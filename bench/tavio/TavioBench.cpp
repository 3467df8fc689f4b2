#include "TavioBench.h"

#include "TavioHands.h"
#include "BenchScheduler.h"
#include "DeviceTypes.h"
#include "TavioLog.h"
#include "VirtualBus.h"

#include <QCoreApplication>

namespace Kalvex {
namespace Bench {

namespace {

bool IsTavioKind(int deviceType)
{
    return deviceType == DeviceTypes::Tavio || deviceType == DeviceTypes::Vistro;
}

bool SameInstrument(const TavioIdentity& a, const TavioIdentity& b)
{
    return a.deviceType == b.deviceType && a.serialNumber == b.serialNumber && a.revision == b.revision;
}

} // namespace

TavioBench& TavioBench::Instance()
{
    static TavioBench bench;
    return bench;
}

TavioBench::TavioBench()
    : actions(std::make_unique<BenchScheduler>(QStringLiteral("bench actions"))),
      automaticOperator(std::make_unique<TavioHands>(*actions))
{
    // Whichever thread comes first, queued signals to these objects must find
    // an event loop: they live on the application's thread.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        moveToThread(application->thread());
        automaticOperator->moveToThread(application->thread());
    }
    busConnection = connect(&VirtualBus::Instance(), &VirtualBus::Changed, this, [this] { Sync(true); },
                            Qt::DirectConnection);
    Sync(false);
    automaticOperator->SetEnabled(TavioHands::WantedByEnvironment());
}

TavioBench::~TavioBench()
{
    disconnect(busConnection);
    // Actions may use the operator: stop them first.
    actions.reset();
    automaticOperator.reset();
}

std::shared_ptr<SimulatedTavio> TavioBench::Instrument(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = instruments.find(benchId);
    return found == instruments.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<SimulatedTavio>> TavioBench::Instruments() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<SimulatedTavio>> all;
    for (const QString& id : order)
        all.push_back(instruments.at(id));
    return all;
}

std::vector<std::shared_ptr<SimulatedTavio>> TavioBench::PresentInstruments() const
{
    std::vector<std::shared_ptr<SimulatedTavio>> present;
    for (const auto& tavio : Instruments()) {
        if (tavio->IsPresent())
            present.push_back(tavio);
    }
    return present;
}

TavioHands& TavioBench::Operator()
{
    return *automaticOperator;
}

BenchScheduler& TavioBench::Actions()
{
    return *actions;
}

void TavioBench::SetEventSink(EventSink newSink)
{
    std::lock_guard<std::mutex> lock(mutex);
    sink = std::move(newSink);
}

void TavioBench::Emit(const QString& benchId, uint32_t event)
{
    EventSink target;
    {
        std::lock_guard<std::mutex> lock(mutex);
        target = sink;
    }
    if (target)
        target(benchId, event);
}

void TavioBench::Sync(bool report)
{
    std::lock_guard<std::mutex> serial(syncMutex);
    struct Seen
    {
        std::shared_ptr<SimulatedTavio> tavio;
        VirtualInstrument instrument;
    };
    std::vector<Seen> seen;
    std::vector<std::shared_ptr<SimulatedTavio>> gone;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::map<QString, std::shared_ptr<SimulatedTavio>> kept;
        std::vector<QString> keptOrder;
        for (const VirtualInstrument& instrument : VirtualBus::Instance().Instruments()) {
            if (!IsTavioKind(instrument.deviceType))
                continue;
            const TavioIdentity identity = TavioIdentity::Of(instrument);
            const auto found = instruments.find(instrument.id);
            std::shared_ptr<SimulatedTavio> tavio;
            if (found != instruments.end() && SameInstrument(found->second->Identity(), identity)) {
                tavio = found->second;
            } else {
                if (found != instruments.end())
                    gone.push_back(found->second);
                const QString id = instrument.id;
                tavio = std::make_shared<SimulatedTavio>(
                    identity, [this, id](uint32_t event) { Emit(id, event); }, *actions);
                tavio->moveToThread(thread());
                connect(tavio.get(), &SimulatedTavio::Changed, this, &TavioBench::InstrumentsChanged,
                        Qt::DirectConnection);
                qCDebug(lcTavio) << "simulating" << id << "as" << identity.serialNumber << identity.revision;
            }
            kept[instrument.id] = tavio;
            keptOrder.push_back(instrument.id);
            seen.push_back({tavio, instrument});
        }
        for (const auto& [id, tavio] : instruments) {
            if (!kept.count(id))
                gone.push_back(tavio);
        }
        instruments = std::move(kept);
        order = std::move(keptOrder);
    }

    for (const auto& tavio : gone) {
        const bool was = tavio->IsPresent();
        tavio->SetPresence(false, std::string(), QString());
        if (report && was)
            Emit(tavio->Id(), ULO_EVENT_DISCONNECTED);
    }
    for (const Seen& s : seen) {
        const bool was = s.tavio->IsPresent();
        const bool moved = was && s.instrument.present &&
                           (s.tavio->Path() != s.instrument.path || enumerations[s.instrument.id] != s.instrument.enumeration);
        enumerations[s.instrument.id] = s.instrument.enumeration;
        // A new path or a replug is a new enumeration: gone from the old
        // port, come at the new one.
        if (moved) {
            s.tavio->SetPresence(false, std::string(), QString());
            if (report)
                Emit(s.instrument.id, ULO_EVENT_DISCONNECTED);
        }
        s.tavio->SetPresence(s.instrument.present, s.instrument.path, s.instrument.table);
        if (report && (moved || was != s.instrument.present))
            Emit(s.instrument.id, s.instrument.present ? ULO_EVENT_ATTACHED : ULO_EVENT_DISCONNECTED);
    }
    emit InstrumentsChanged();
}

} // namespace Bench
} // namespace Kalvex
