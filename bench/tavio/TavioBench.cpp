/*
 * Keeps one SimulatedTavio for each Tavio or Vistro on the virtual bus by giving a BenchRoster
 * family four callbacks: still checks whether an existing simulation matches the bench instrument,
 * make builds one, drop retires one and follow applies presence changes. Presence changes become
 * attached and disconnected events keyed by bench id, and the instruments' own events reach the
 * same emitter through the callback that make installs.
 */
#include "TavioBench.h"

#include "TavioHands.h"
#include "BenchScheduler.h"
#include "DeviceTypes.h"
#include "TavioLog.h"
#include "VirtualBus.h"

namespace Kalvex {
namespace Bench {

namespace {

// Compares the four inputs besides the bench id from which TavioIdentity::Of derives every field,
// so equal inputs give an identical identity.
bool SameInstrument(const TavioIdentity& a, const TavioIdentity& b)
{
    return a.deviceType == b.deviceType && a.serialNumber == b.serialNumber && a.revision == b.revision
        && a.firmware == b.firmware;
}

} // namespace

TavioBench::TavioBench() : FamilyOperator(QStringLiteral("bench actions"))
{
    LiveOnApplicationThread(*this);
    LiveOnApplicationThread(*automaticOperator);
    BenchRoster<SimulatedTavio>::Family family;
    family.deviceTypes = {DeviceTypes::Tavio, DeviceTypes::Vistro};
    family.still = [](const SimulatedTavio& tavio, const VirtualInstrument& instrument) {
        return SameInstrument(tavio.Identity(), TavioIdentity::Of(instrument));
    };
    family.make = [this](const VirtualInstrument& instrument) {
        const TavioIdentity identity = TavioIdentity::Of(instrument);
        const QString id = instrument.id;
        // The callback captures the bench id by value, so the instrument's events keep going out
        // under that id.
        auto tavio = std::make_shared<SimulatedTavio>(identity, [this, id](uint32_t event) { events.Emit(id, event); },
                                                      *actions);
        tavio->moveToThread(thread());
        qCDebug(lcTavio) << "simulating" << id << "as" << identity.serialNumber << identity.revision;
        return tavio;
    };
    family.drop = [this](const std::shared_ptr<SimulatedTavio>& tavio, const QString& id, bool was, bool report) {
        tavio->SetPresence(false, std::string(), QString());
        if (report && was)
            events.Emit(id, ULO_EVENT_DISCONNECTED);
    };
    family.follow = [this](const BenchRoster<SimulatedTavio>::Change& change, bool report) {
        // A new path or a replug is a new enumeration: gone from the old
        // port, come at the new one. Each event follows the presence it tells of.
        if (change.renewed) {
            // On a renewal the instrument is first marked absent, so that the disconnected event
            // comes before the new presence is set; a replug that stays present reports
            // disconnected, then attached.
            change.instrument->SetPresence(false, std::string(), QString());
            if (report)
                events.Emit(change.now.id, ULO_EVENT_DISCONNECTED);
        }
        change.instrument->SetPresence(change.now.present, change.now.path, change.now.table);
        if (report && (change.renewed || change.was != change.Is()))
            events.Emit(change.now.id, change.Is() ? ULO_EVENT_ATTACHED : ULO_EVENT_DISCONNECTED);
    };
    roster.Follow(std::move(family));
    automaticOperator->SetEnabled(TavioHands::WantedByEnvironment());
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

} // namespace Bench
} // namespace Kalvex
