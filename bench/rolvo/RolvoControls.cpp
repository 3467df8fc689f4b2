// The panel row of one simulated Rolvo: insert and remove a chart, and
// every fault.
#include "DeviceTypes.h"
#include "InstrumentControls.h"
#include "RolvoBench.h"

namespace Kalvex {
namespace Bench {

namespace {

InstrumentControls* RolvoControls(const std::shared_ptr<SimulatedRolvo>& reader, QWidget* parent)
{
    auto* row = new InstrumentControls(reader, QStringLiteral("rolvo"), parent);
    row->AddButton("InsertChart", InstrumentControls::tr("Insert chart"), [reader] { reader->InsertChart(); },
                   [reader] { return !reader->ChartInserted(); });
    row->AddButton("RemoveChart", InstrumentControls::tr("Remove chart"), [reader] { reader->RemoveChart(); },
                   [reader] { return reader->ChartInserted(); });
    row->AddFaultSwitches(3);
    return row;
}

const bool registered = RegisterInstrumentControls<RolvoBench>({DeviceTypes::Rolvo}, RolvoControls);

} // namespace

} // namespace Bench
} // namespace Kalvex
