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
    roster.Follow(std::move(family));
}

} // namespace Bench
} // namespace Kalvex
