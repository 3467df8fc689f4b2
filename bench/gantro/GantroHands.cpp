/*
 * Automates an operator at the Gantro tables. Cues from the library, or pictures seen on screen,
 * schedule one of three passes over every table through React. Each pass works through GantroBench
 * and the bus and records what it did with Did.
 */
#include "GantroHands.h"

#include "GantroBench.h"
#include "ScreenProbe.h"
#include "VirtualBus.h"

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

GantroHands& GantroHands::Instance()
{
    // Built on first call and shared by every caller.
    static GantroHands hands;
    return hands;
}

GantroHands::GantroHands() : ReactingHands(QStringLiteral("Gantro hands"))
{
    SetReactionTime(DefaultReactionMs);
}

void GantroHands::ProgramListens()
{
    if (!Enabled())
        return;
    for (const auto& table : GantroBench::Instance().Tables()) {
        if (WaitsForTavio(table->ConnectionStatus())) {
            // One reaction is scheduled even if several tables wait. MountWhereMissing checks
            // every table's status again when it runs.
            React([this] { MountWhereMissing(); });
            return;
        }
    }
}

QStringList GantroHands::ScreenTargets() const
{
    return {StandalonePicture, QStringLiteral("Gantro2UloRevA.png"), QStringLiteral("Gantro2UloRevE.png")};
}

void GantroHands::TargetSeen(const QPoint& global)
{
    QString picture;
    if (!Enabled() || !ScreenProbe::PictureAt(global, &picture))
        return;
    // Any other picture is ignored. The Gantro2Ulo prefix covers both such pictures of
    // ScreenTargets.
    if (picture == QLatin1String(StandalonePicture))
        React([this] { TakeTaviosOff(); });
    else if (picture.startsWith(QLatin1String("Gantro2Ulo")))
        React([this] { PutTaviosBack(); });
}

void GantroHands::TakeTaviosOff()
{
    for (const auto& table : GantroBench::Instance().Tables()) {
        const QString tavio = GantroBench::Instance().MountedTavio(table->Id());
        // Did is called only when the bus actually dismounted the Tavio.
        if (!tavio.isEmpty() && GantroBench::Instance().UnmountTavio(table->Id()))
            Did(QStringLiteral("took %1 off %2 and plugged it in on its own").arg(tavio, table->Id()));
    }
}

void GantroHands::PutTaviosBack()
{
    // A Tavio goes back on the table it came from, never on another one.
    for (const auto& table : GantroBench::Instance().Tables()) {
        const QString tavio = GantroBench::Instance().TavioToMount(table->Id());
        // Example: TavioToMount for A may offer t1, last carried by B. TableBeside(t1) is then B,
        // so A is skipped and t1 waits for B.
        if (tavio.isEmpty() || !table->IsPresent() || GantroBench::Instance().TableBeside(tavio) != table)
            continue;
        // Mounts through the bus directly, because the Tavio is already chosen.
        if (VirtualBus::Instance().Mount(tavio, table->Id()))
            Did(QStringLiteral("put %1 back on %2").arg(tavio, table->Id()));
    }
}

void GantroHands::MountWhereMissing()
{
    for (const auto& table : GantroBench::Instance().Tables()) {
        if (!WaitsForTavio(table->ConnectionStatus()))
            continue;
        const QString tavio = GantroBench::Instance().TavioToMount(table->Id());
        if (!tavio.isEmpty() && GantroBench::Instance().MountTavio(table->Id()))
            Did(QStringLiteral("mounted %1 on %2").arg(tavio, table->Id()));
    }
}

} // namespace Bench
} // namespace Kalvex
