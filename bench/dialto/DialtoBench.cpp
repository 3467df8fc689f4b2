#include "DialtoBench.h"

#include "BenchScheduler.h"
#include "DeviceTypes.h"
#include "DialtoBenchLog.h"
#include "DialtoHands.h"
#include "VirtualBus.h"

#include <QCoreApplication>

Q_LOGGING_CATEGORY(lcDialtoBench, "kalvex.bench.dialto")

namespace Kalvex {
namespace Bench {

namespace {
bool IsBlack(const QString& revision)
{
    return revision.compare("B", Qt::CaseInsensitive) == 0 || revision.compare("black", Qt::CaseInsensitive) == 0;
}
} // namespace

DialtoBench& DialtoBench::Instance()
{
    static DialtoBench bench;
    return bench;
}

DialtoBench::DialtoBench()
    : actions(std::make_unique<BenchScheduler>(QStringLiteral("dialto bench actions"))),
      automaticOperator(std::make_unique<DialtoHands>(*actions))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
    busConnection = connect(&VirtualBus::Instance(), &VirtualBus::Changed, this, [this] { Sync(true); },
                            Qt::DirectConnection);
    Sync(false);
    automaticOperator->SetEnabled(DialtoHands::WantedByEnvironment());
}

DialtoBench::~DialtoBench()
{
    disconnect(busConnection);
    actions.reset();
    automaticOperator.reset();
}

std::shared_ptr<SimulatedDialto> DialtoBench::Instrument(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = instruments.find(benchId);
    return found == instruments.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<SimulatedDialto>> DialtoBench::Instruments() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<SimulatedDialto>> all;
    for (const QString& id : order)
        all.push_back(instruments.at(id));
    return all;
}

std::shared_ptr<SimulatedDialto> DialtoBench::Connected() const
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const QString& id : order) {
        if (present.at(id))
            return instruments.at(id);
    }
    return nullptr;
}

bool DialtoBench::IsPresent(const QString& benchId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = present.find(benchId);
    return found != present.end() && found->second;
}

DialtoHands& DialtoBench::Operator()
{
    return *automaticOperator;
}

BenchScheduler& DialtoBench::Actions()
{
    return *actions;
}

void DialtoBench::SetEventSink(EventSink newSink)
{
    std::lock_guard<std::mutex> lock(mutex);
    sink = std::move(newSink);
}

void DialtoBench::Emit(const QString& serial, int event)
{
    EventSink target;
    {
        std::lock_guard<std::mutex> lock(mutex);
        target = sink;
    }
    if (target)
        target(serial, event);
}

void DialtoBench::PullCable(const QString& benchId)
{
    // The bus reports the change synchronously: never from inside a library call.
    actions->Schedule(0, [benchId] { VirtualBus::Instance().Unplug(benchId); });
}

void DialtoBench::Press(const std::shared_ptr<SimulatedDialto>& dialto)
{
    dialto->Hold();
    actions->Schedule(SimulatedDialto::PressMs, [dialto] { dialto->Release(); });
}

void DialtoBench::Sync(bool report)
{
    std::lock_guard<std::mutex> serial(syncMutex);
    std::vector<std::pair<QString, int>> events;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::map<QString, std::shared_ptr<SimulatedDialto>> kept;
        std::map<QString, int> keptPresent;
        std::vector<QString> keptOrder;
        for (const VirtualInstrument& instrument : VirtualBus::Instance().Instruments()) {
            if (instrument.deviceType != DeviceTypes::Dialto)
                continue;
            const bool white = !IsBlack(instrument.revision);
            auto found = instruments.find(instrument.id);
            std::shared_ptr<SimulatedDialto> dialto;
            if (found != instruments.end() && found->second->Serial() == instrument.serial &&
                found->second->IsWhite() == white) {
                dialto = found->second;
            } else {
                const QString serialNumber = instrument.serial;
                dialto = std::make_shared<SimulatedDialto>(instrument.id, serialNumber, white,
                                                           [this, serialNumber](int event) { Emit(serialNumber, event); });
                dialto->moveToThread(thread());
                connect(dialto.get(), &SimulatedDialto::Changed, this, &DialtoBench::InstrumentsChanged,
                        Qt::DirectConnection);
                qCDebug(lcDialtoBench) << "simulating" << instrument.id << "as" << serialNumber
                                       << (white ? "white" : "black");
            }
            const int was = present.count(instrument.id) && found != instruments.end() && found->second == dialto
                                ? present.at(instrument.id)
                                : 0;
            const int is = instrument.present ? instrument.enumeration : 0;
            // A replug too quick to see is still a detach and an attach.
            if (report && was && was != is)
                events.emplace_back(dialto->Serial(), DIALTO_EVENT_DISCONNECTED);
            if (report && is && was != is)
                events.emplace_back(dialto->Serial(), DIALTO_EVENT_ATTACHED);
            kept[instrument.id] = dialto;
            keptPresent[instrument.id] = is;
            keptOrder.push_back(instrument.id);
        }
        instruments = std::move(kept);
        present = std::move(keptPresent);
        order = std::move(keptOrder);
    }
    for (const auto& [serialNumber, event] : events)
        Emit(serialNumber, event);
    emit InstrumentsChanged();
}

} // namespace Bench
} // namespace Kalvex
