#include "RolvoBench.h"

#include "DeviceTypes.h"

namespace Kalvex {
namespace Bench {

RolvoBench& RolvoBench::Instance()
{
    static RolvoBench bench;
    return bench;
}

RolvoBench::RolvoBench()
{
    LiveOnApplicationThread(*this);
    BenchRoster<SimulatedRolvo>::Family family;
    family.deviceTypes = {DeviceTypes::Rolvo};
    family.make = [](const VirtualInstrument& instrument) {
        return std::make_shared<SimulatedRolvo>(instrument.id, instrument.serial,
                                                QString::fromStdString(instrument.path));
    };
    // A replug reaches the reader as one new appearance: its session is gone
    // ("not open"), but it is never found absent.
    family.follow = [](const BenchRoster<SimulatedRolvo>::Change& change, bool) {
        if (change.Came())
            change.instrument->Plug(QString::fromStdString(change.now.path), change.now.enumeration);
        else if (change.Left())
            change.instrument->Unplug();
    };
    family.after = [this](bool added, bool) {
        if (added)
            emit ReadersChanged();
    };
    roster.Follow(std::move(family));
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

void RolvoBench::ClearFaults()
{
    for (const auto& reader : Readers())
        reader->ClearFaults();
}

} // namespace Bench
} // namespace Kalvex
