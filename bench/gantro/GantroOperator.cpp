/*
 * Mounts a Tavio on each table the program opened without one. This happens a reaction time after
 * the library reports that the program listens for events. Each mount is announced through the
 * Acted signal.
 */
#include "GantroOperator.h"

#include "GantroBench.h"

namespace Kalvex {
namespace Bench {

namespace {

// A table the program opened that carries no Tavio.
bool WaitsForTavio(uint32_t status)
{
    return (status & SimulatedGantro::TablePresent) && (status & SimulatedGantro::TableOpen)
           && !(status & SimulatedGantro::SpectroPresent);
}

} // namespace

GantroOperator& GantroOperator::Instance()
{
    static GantroOperator hands;
    return hands;
}

GantroOperator::GantroOperator() : ReactingHands(QStringLiteral("gantro hands"))
{
    SetReactionTime(DefaultReactionMs);
}

void GantroOperator::ProgramListens()
{
    if (!Enabled())
        return;
    for (const auto& table : GantroBench::Instance().Tables()) {
        if (WaitsForTavio(table->ConnectionStatus())) {
            // A single reaction covers every waiting table; MountWhereMissing re-reads each status
            // when it runs.
            React([this] { MountWhereMissing(); });
            return;
        }
    }
}

void GantroOperator::MountWhereMissing()
{
    for (const auto& table : GantroBench::Instance().Tables()) {
        if (!WaitsForTavio(table->ConnectionStatus()))
            continue;
        const QString tavio = GantroBench::Instance().TavioToMount(table->Id());
        // Acted fires only when the bus accepted the mount.
        if (!tavio.isEmpty() && GantroBench::Instance().MountTavio(table->Id()))
            emit Acted(QStringLiteral("mounted %1 on %2").arg(tavio, table->Id()));
    }
}

} // namespace Bench
} // namespace Kalvex
