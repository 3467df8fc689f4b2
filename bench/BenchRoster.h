#pragma once

// One family's simulated instruments, following the virtual bus: every bus
// instrument of the family has one simulation, made when the roster first
// sees it and kept, in bus order, while it is on the bench. Each change of
// the bus comes to the family as one Change per instrument, so that a
// family only says what its instruments and its library make of it.
//
//   BenchRoster<SimulatedRolvo>::Family family;
//   family.deviceTypes = {DeviceTypes::Rolvo};
//   family.make = [](const VirtualInstrument& i) { return std::make_shared<SimulatedRolvo>(...); };
//   family.follow = [](const auto& change, bool report) { if (change.Came()) ...; };
//   roster.Follow(std::move(family));
//
// or, for a family whose instruments only need to know where they are:
//
//   roster.FollowPresence({DeviceTypes::Rolvo});
//
// A replug, or a new path while the instrument stays present, is a new
// appearance: the Change says it left and came back (renewed), in one step,
// so the instrument can drop its session at once and no library call finds
// it absent in between.

#include "BenchScheduler.h"
#include "VirtualBus.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Kalvex {
namespace Bench {

// Whichever thread makes a family's bench first, queued signals to it must
// find an event loop: it lives on the application's thread.
inline void LiveOnApplicationThread(QObject& object)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        object.moveToThread(application->thread());
}

template <typename Instrument>
class BenchRoster
{
public:
    using Pointer = std::shared_ptr<Instrument>;

    // What one change of the bus did to one of the family's instruments.
    struct Change
    {
        Pointer instrument;
        VirtualInstrument now;                       // as it is on the bus now
        bool was = false;                            // present at the last look
        bool renewed = false;                        // present before and now, but a new appearance
        const std::vector<VirtualInstrument>* bus = nullptr; // the whole bus now

        bool Is() const { return now.present; }
        bool Left() const { return was && (!now.present || renewed); }
        bool Came() const { return now.present && (!was || renewed); }
    };

    struct Family
    {
        // The device types of the family's bus instruments.
        std::set<int> deviceTypes;
        // Makes the simulation of one (under the roster's lock: no calls back into it).
        std::function<Pointer(const VirtualInstrument&)> make;
        // Whether a simulation still stands for the bus instrument; when not, it
        // is dropped and a new one made. Unset: always.
        std::function<bool(const Instrument&, const VirtualInstrument&)> still;
        // Follows one instrument's change, in bus order, outside the lock;
        // report is false at the first look, when nothing came or went yet.
        std::function<void(const Change&, bool report)> follow;
        // An instrument that left the bench or was replaced; was: present then.
        std::function<void(const Pointer&, const QString& id, bool was, bool report)> drop;
        // After every change; added: the set or order of instruments changed.
        std::function<void(bool added, bool report)> after;
    };

    BenchRoster() = default;
    BenchRoster(const BenchRoster&) = delete;
    BenchRoster& operator=(const BenchRoster&) = delete;
    ~BenchRoster() { QObject::disconnect(busConnection); }

    // Starts following the bus; the family's hooks may run from now on, on
    // whichever thread changes the bus.
    void Follow(Family newFamily)
    {
        family = std::move(newFamily);
        VirtualBus& bus = VirtualBus::Instance();
        busConnection = QObject::connect(&bus, &VirtualBus::Changed, &bus, [this] { Sync(true); },
                                         Qt::DirectConnection);
        Sync(false);
    }

    // Follows the bus for a family whose instruments are made from the bus
    // instrument (Instrument(const VirtualInstrument&)) and take its word as
    // it is (SetPresent(present, path, enumeration)), making of it what
    // their session needs.
    void FollowPresence(std::set<int> deviceTypes)
    {
        Family plain;
        plain.deviceTypes = std::move(deviceTypes);
        plain.make = [](const VirtualInstrument& instrument) { return std::make_shared<Instrument>(instrument); };
        plain.follow = [](const Change& change, bool) {
            change.instrument->SetPresent(change.now.present, QString::fromStdString(change.now.path),
                                          change.now.enumeration);
        };
        Follow(std::move(plain));
    }

    // The instrument with this bench id; null for none.
    Pointer Find(const QString& benchId) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = entries.find(benchId);
        return found == entries.end() ? nullptr : found->second.instrument;
    }

    // Every instrument on the bench, present or not, in bench order.
    std::vector<Pointer> All() const
    {
        std::vector<Pointer> all;
        for (const auto& [instrument, seen] : Entries())
            all.push_back(instrument);
        return all;
    }

    // Every instrument with the bus instrument it was at the last look, in bench order.
    std::vector<std::pair<Pointer, VirtualInstrument>> Entries() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::pair<Pointer, VirtualInstrument>> all;
        for (const QString& id : order)
            all.emplace_back(entries.at(id).instrument, entries.at(id).seen);
        return all;
    }

    // Whether it was present on the bus at the last look.
    bool IsPresent(const QString& benchId) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = entries.find(benchId);
        return found != entries.end() && found->second.seen.present;
    }

private:
    struct Entry
    {
        Pointer instrument;
        VirtualInstrument seen; // at the last look
    };

    void Sync(bool report)
    {
        std::lock_guard<std::mutex> serial(syncMutex);
        const std::vector<VirtualInstrument> bus = VirtualBus::Instance().Instruments();
        std::vector<Change> changes;
        std::vector<std::pair<Entry, QString>> dropped;
        bool added = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::map<QString, Entry> kept;
            std::vector<QString> keptOrder;
            for (const VirtualInstrument& instrument : bus) {
                if (!family.deviceTypes.count(instrument.deviceType))
                    continue;
                Change change;
                change.now = instrument;
                change.bus = &bus;
                const auto found = entries.find(instrument.id);
                if (found != entries.end() && (!family.still || family.still(*found->second.instrument, instrument))) {
                    const VirtualInstrument& seen = found->second.seen;
                    change.instrument = found->second.instrument;
                    change.was = seen.present;
                    change.renewed = seen.present && instrument.present &&
                                     (seen.path != instrument.path || seen.enumeration != instrument.enumeration);
                } else {
                    if (found != entries.end())
                        dropped.emplace_back(found->second, instrument.id);
                    change.instrument = family.make(instrument);
                    added = true;
                }
                kept[instrument.id] = {change.instrument, instrument};
                keptOrder.push_back(instrument.id);
                changes.push_back(std::move(change));
            }
            for (const auto& [id, entry] : entries) {
                if (!kept.count(id))
                    dropped.emplace_back(entry, id);
            }
            added = added || keptOrder != order;
            entries = std::move(kept);
            order = std::move(keptOrder);
        }
        // Outside the lock: the instruments tell their watchers.
        if (family.drop) {
            for (const auto& [entry, id] : dropped)
                family.drop(entry.instrument, id, entry.seen.present, report);
        }
        if (family.follow) {
            for (const Change& change : changes)
                family.follow(change, report);
        }
        if (family.after)
            family.after(added, report);
    }

    Family family;
    QMetaObject::Connection busConnection;
    std::mutex syncMutex; //!< Serialises Sync, so changes reach the instruments in order.
    mutable std::mutex mutex; //!< Guards entries and order.
    std::map<QString, Entry> entries;
    std::vector<QString> order;
};

// One family's bench, which its tests, tools and stand-in library ask for
// its instruments; the family's constructor sets the roster to follow the bus.
// Bench is the family's own class, made once on first use (it names this
// base its friend, so no one else makes one).
template <typename Simulated, typename Bench>
class FamilyBench
{
public:
    using Pointer = std::shared_ptr<Simulated>;

    static Bench& Instance()
    {
        static Bench bench;
        return bench;
    }

    // The instrument with this bench id; null for none or another kind.
    Pointer Instrument(const QString& benchId) const { return roster.Find(benchId); }
    // Every one on the bench, present or not, in bench order.
    std::vector<Pointer> Instruments() const { return roster.All(); }
    // Switches every fault of every one off.
    void ClearFaults()
    {
        for (const Pointer& instrument : Instruments())
            instrument->ClearFaults();
    }

protected:
    FamilyBench() = default;
    ~FamilyBench() = default;

    BenchRoster<Simulated> roster;
};

// Where a family's device events go (its stand-in library sets the sink);
// set and used from any thread.
template <typename... Event>
class EventRelay
{
public:
    using Sink = std::function<void(Event...)>;

    void Set(Sink newSink)
    {
        std::lock_guard<std::mutex> lock(mutex);
        sink = std::move(newSink);
    }

    // Outside the lock: the sink may call back into the bench.
    void Emit(Event... event) const
    {
        Sink target;
        {
            std::lock_guard<std::mutex> lock(mutex);
            target = sink;
        }
        if (target)
            target(event...);
    }

private:
    mutable std::mutex mutex; //!< Guards sink.
    Sink sink;
};

// The device events of a family whose stand-in library hears them from its
// bench: the library sets where they go (SetEventSink), the bench emits them
// with the instrument's name as the library knows it.
template <typename Event>
class FamilyEvents
{
public:
    using EventSink = std::function<void(const QString& instrument, Event event)>;
    void SetEventSink(EventSink sink) { events.Set(std::move(sink)); }

protected:
    EventRelay<const QString&, Event> events;
};

// The automatic operator's hands of a family whose hands act on the
// bench's own action thread, in step with the instruments' timed actions (a
// person's press, then the end of the stroke it started), and that thread.
template <typename Hands>
class FamilyOperator
{
public:
    // The automatic operator (off unless KALVEX_BENCH_OPERATOR=1).
    Hands& Operator() { return *automaticOperator; }
    // Runs the person's timed actions.
    BenchScheduler& Actions() { return *actions; }

protected:
    explicit FamilyOperator(const QString& threadName)
        : actions(std::make_unique<BenchScheduler>(threadName)),
          automaticOperator(std::make_unique<Hands>(*actions))
    {
    }
    ~FamilyOperator()
    {
        // Actions may use the operator: stop them first.
        actions.reset();
        automaticOperator.reset();
    }

    std::unique_ptr<BenchScheduler> actions;
    std::unique_ptr<Hands> automaticOperator;
};

} // namespace Bench
} // namespace Kalvex
