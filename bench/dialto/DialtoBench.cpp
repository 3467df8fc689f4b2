/*
 * Keeps one SimulatedDialto for each Dialto instrument on the virtual bus, through a roster family
 * that says when an existing simulation still fits an instrument, how to make a new one, and what
 * to report when an instrument leaves or comes. Events from the simulations and from the roster go
 * out through the bench's event emitter, keyed by serial number. Connected picks the instrument
 * the library drives. PullCable and Press hand their later steps to the bench's action scheduler,
 * so they return at once.
 */
#include "DialtoBench.h"

#include "BenchScheduler.h"
#include "DeviceTypes.h"
#include "DialtoBenchLog.h"
#include "DialtoHands.h"
#include "VirtualBus.h"

Q_LOGGING_CATEGORY(lcDialtoBench, "kalvex.bench.dialto")

namespace Kalvex {
namespace Bench {

namespace {
// Matches "B" or "black" in any letter case; any other revision, the empty one included, makes a
// white edition.
bool IsBlack(const QString& revision)
{
    return revision.compare("B", Qt::CaseInsensitive) == 0 || revision.compare("black", Qt::CaseInsensitive) == 0;
}
} // namespace

DialtoBench::DialtoBench() : FamilyOperator(QStringLiteral("dialto bench actions"))
{
    LiveOnApplicationThread(*this);
    BenchRoster<SimulatedDialto>::Family family;
    family.deviceTypes = {DeviceTypes::Dialto};
    // True only when serial, edition and firmware all match the instrument as now described, so a
    // changed firmware string or revision fails this test.
    family.still = [](const SimulatedDialto& dialto, const VirtualInstrument& instrument) {
        return dialto.Serial() == instrument.serial && dialto.IsWhite() == !IsBlack(instrument.revision)
            && dialto.GivenFirmware() == instrument.firmware;
    };
    family.make = [this](const VirtualInstrument& instrument) {
        // Copied so the event callback captures the serial by value instead of a reference into
        // the instrument record.
        const QString serialNumber = instrument.serial;
        const bool white = !IsBlack(instrument.revision);
        auto dialto = std::make_shared<SimulatedDialto>(instrument.id, serialNumber, white,
                                                        [this, serialNumber](int event) { events.Emit(serialNumber, event); },
                                                        instrument.firmware);
        // Gives the new object the thread this bench object lives on.
        dialto->moveToThread(thread());
        qCDebug(lcDialtoBench) << "simulating" << instrument.id << "as" << serialNumber << (white ? "white" : "black");
        return dialto;
    };
    // A replug too quick to see is still a detach and an attach.
    family.follow = [this](const BenchRoster<SimulatedDialto>::Change& change, bool report) {
        // Left and Came are checked separately, so a change that is both reports the disconnect
        // before the attach; with report false neither is emitted.
        if (report && change.Left())
            events.Emit(change.instrument->Serial(), DIALTO_EVENT_DISCONNECTED);
        if (report && change.Came())
            events.Emit(change.instrument->Serial(), DIALTO_EVENT_ATTACHED);
    };
    roster.Follow(std::move(family));
    automaticOperator->SetEnabled(DialtoHands::WantedByEnvironment());
}

// Walks the roster in its own order and returns the first entry marked present; nullptr when none
// is.
std::shared_ptr<SimulatedDialto> DialtoBench::Connected() const
{
    for (const auto& [dialto, instrument] : roster.Entries()) {
        if (instrument.present)
            return dialto;
    }
    return nullptr;
}

void DialtoBench::PullCable(const QString& benchId)
{
    // The bus reports the change synchronously: never from inside a library call.
    actions->Schedule(0, [benchId] { VirtualBus::Instance().Unplug(benchId); });
}

void DialtoBench::Press(const std::shared_ptr<SimulatedDialto>& dialto)
{
    dialto->Hold();
    // The lambda holds a shared_ptr, so the Dialto outlives its roster entry until the release has
    // run.
    actions->Schedule(SimulatedDialto::PressMs, [dialto] { dialto->Release(); });
}

} // namespace Bench
} // namespace Kalvex
