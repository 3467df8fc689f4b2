/*
 * Keeps the bench's virtual instruments in one list under one mutex and turns every change into a
 * copy that is mutated, checked, recomputed and only then swapped in through Change, so a refused
 * mutation leaves the bus as it was. Change derives presence and device paths, counts new
 * enumerations, and queues removal and arrival events onto each subscriber's eventfd-backed queue
 * while still holding the lock. It then creates missing behaviours and calls PresenceChanged
 * outside the lock. Load, Add, Remove, Mount and the plug actions all reach Change, directly or
 * through Update. A C function table exported at the end serves discovery from the same singleton:
 * a snapshot of present devices, plus an event stream per subscription.
 */
#include "VirtualBus.h"

#include "BenchConfiguration.h"
#include "BenchLog.h"
#include "BenchPanel.h"
#include "DeviceTypes.h"
#include "InstrumentFirmware.h"
#include "VirtualBusInterface.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/eventfd.h>
#include <unistd.h>

// One subscriber's queue of events, readable through an eventfd while it is
// not empty.
struct KalvexVirtualBusSubscription
{
    std::mutex mutex; //!< Guards events and the eventfd's counter.
    std::deque<KalvexVirtualBusEvent> events;
    // -1 until Subscribe opens the eventfd. Push adds one to its counter per queued event, and
    // NextEvent reads the counter back to zero once the queue empties, so the descriptor polls
    // readable exactly while events wait.
    int fd = -1;
};

namespace Kalvex {
namespace Bench {

namespace {

// A function-local static is built on its first call, so the map exists whenever RegisterBehaviour
// first runs, whatever the order of static initialisation elsewhere.
std::map<int, VirtualBus::BehaviourFactory>& BehaviourFactories()
{
    static std::map<int, VirtualBus::BehaviourFactory> factories;
    return factories;
}
std::mutex behaviourFactoriesMutex; //!< Guards BehaviourFactories().

// The predicate holds its own copy of id, so it stays valid after the caller's string is gone.
auto ById(const QString& id)
{
    return [id](const VirtualInstrument& instrument) { return instrument.id == id; };
}

// The instance field of a device interface path: the virtual port path.
std::string PortOf(const std::string& path)
{
    // Takes the text between the second and third '#': "a#b#bench-3.2#c" gives first 1, start 3,
    // and returns "bench-3.2". With fewer than two '#' the result is empty. With no third '#' the
    // length underflows to a huge value and substr runs to the end.
    const std::string::size_type first = path.find('#');
    const std::string::size_type start = first == std::string::npos ? first : path.find('#', first + 1);
    if (start == std::string::npos)
        return std::string();
    return path.substr(start + 1, path.find('#', start + 1) - start - 1);
}

// Counts hub levels as the dots in the port: "bench-3" is 0 and "bench-3.2" is 1. A path without a
// port also counts as 0.
int Depth(const std::string& path)
{
    const std::string port = PortOf(path);
    return int(std::count(port.begin(), port.end(), '.'));
}

// Hub order: devices behind a hub after the hub's own port (before it when
// behindFirst), a hub's devices in port order. The keys are read once per
// path, so that a bench of thousands sorts quickly.
void SortByPort(std::vector<std::string>& paths, bool behindFirst)
{
    // Each key is computed once and the path is moved in, so the sort moves small structs instead
    // of parsing strings in every comparison.
    struct Keyed
    {
        int depth;
        std::string port;
        std::string path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(paths.size());
    for (std::string& path : paths)
        keyed.push_back({Depth(path), PortOf(path), std::move(path)});
    // Deeper ports sort first when behindFirst, shallower first otherwise. Within one depth, ports
    // compare as plain strings.
    std::sort(keyed.begin(), keyed.end(), [behindFirst](const Keyed& a, const Keyed& b) {
        if (a.depth != b.depth)
            return behindFirst ? a.depth > b.depth : a.depth < b.depth;
        return a.port < b.port;
    });
    // keyed holds exactly one entry per path, so moving back by index refills every slot of paths.
    for (std::size_t i = 0; i < paths.size(); ++i)
        paths[i] = std::move(keyed[i].path);
}

// The hub a device hangs under: its port path without the last port number;
// the instruments on the computer share the root hub "bench".
std::string ParentOf(const std::string& path)
{
    // "bench-3.2" gives "bench-3". A port without a dot, such as "bench-3", or no port at all,
    // gives "bench".
    const std::string port = PortOf(path);
    const std::string::size_type dot = port.rfind('.');
    return dot == std::string::npos ? "bench" : port.substr(0, dot);
}

void Push(KalvexVirtualBusSubscription* subscription, int kind, const std::string& path)
{
    // The event starts zeroed and each strncpy leaves its last byte untouched, so both fields stay
    // null-terminated; longer strings are cut.
    KalvexVirtualBusEvent event{};
    event.kind = kind;
    std::strncpy(event.path, path.c_str(), sizeof event.path - 1);
    std::strncpy(event.parent, ParentOf(path).c_str(), sizeof event.parent - 1);
    // Queueing and the counter write happen under the subscription's mutex, the same one NextEvent
    // holds when it drains, so the counter is never cleared while an event is still queued.
    std::lock_guard<std::mutex> lock(subscription->mutex);
    subscription->events.push_back(event);
    // An eventfd write must be an 8-byte value; it adds 1 to the counter.
    const std::uint64_t one = 1;
    if (write(subscription->fd, &one, sizeof one) < 0)
        qCWarning(lcBench) << "Cannot signal a bus event:" << strerror(errno);
}

} // namespace

VirtualInstrumentBehaviour::~VirtualInstrumentBehaviour() = default;

namespace {

QString OccupantName(const VirtualInstrument& other)
{
    // An instrument without an id is named by its type, a named one by its quoted id.
    return other.id.isEmpty() ? QStringLiteral("a ") + DeviceTypeName(unsigned(other.deviceType))
                              : "\"" + other.id + "\"";
}

// The rules of a spectrophotometer on a table, written once: table is the
// instrument named gantroId (null for none), occupant another instrument
// already on it (null for none).
QString MountRule(const VirtualInstrument& spectro, const QString& gantroId, const VirtualInstrument* table,
                  const VirtualInstrument* occupant)
{
    // The order of the checks decides which message wins: a type that cannot sit on a Gantro is
    // reported before a missing or wrong table, and an occupant is reported last.
    if (!CanSitOnGantro(spectro.deviceType))
        return QStringLiteral("only a Tavio or a Vistro can be mounted on a Gantro");
    if (!table)
        return QStringLiteral("there is no instrument \"%1\"").arg(gantroId);
    if (table->deviceType != DeviceTypes::Gantro)
        return QStringLiteral("\"%1\" is not a Gantro").arg(gantroId);
    if (occupant)
        return QStringLiteral("Gantro \"%1\" already carries %2").arg(gantroId, OccupantName(*occupant));
    return QString();
}

} // namespace

bool CanSitOnGantro(int deviceType)
{
    return deviceType == DeviceTypes::Tavio || deviceType == DeviceTypes::Vistro;
}

QString MountProblem(const std::vector<VirtualInstrument>& instruments,
                     const VirtualInstrument& spectro, const QString& gantroId)
{
    // Occupants are found by address, not id. Add passes an instrument not yet in the list, and
    // Mount passes the list's own element, so in both cases spectro never counts as its own
    // occupant.
    const auto table = std::find_if(instruments.begin(), instruments.end(), ById(gantroId));
    const auto occupant = std::find_if(instruments.begin(), instruments.end(), [&](const VirtualInstrument& other) {
        return other.table == gantroId && &other != &spectro;
    });
    return MountRule(spectro, gantroId, table == instruments.end() ? nullptr : &*table,
                     occupant == instruments.end() ? nullptr : &*occupant);
}

QString FirstMountProblem(const std::vector<VirtualInstrument>& instruments, std::size_t* index,
                          const std::function<bool(std::size_t mounted, std::size_t other)>& counts)
{
    // emplace keeps the first index, so with duplicate ids the earliest instrument is the one
    // looked up as a table.
    std::map<QString, std::size_t> byId;
    std::map<QString, std::vector<std::size_t>> occupants; // table -> its first two occupants
    for (std::size_t j = 0; j < instruments.size(); ++j) {
        if (!instruments[j].id.isEmpty())
            byId.emplace(instruments[j].id, j);
        // This also creates an entry for the empty table name; it is never read, because unmounted
        // instruments are skipped below.
        std::vector<std::size_t>& on = occupants[instruments[j].table];
        // Two occupants per table suffice: whichever of them is not the mounted instrument itself
        // is the other occupant. This holds whenever every instrument counts.
        if (!instruments[j].table.isEmpty() && on.size() < 2)
            on.push_back(j);
    }
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        const VirtualInstrument& spectro = instruments[i];
        if (spectro.table.isEmpty())
            continue;
        // Set before the checks, so on a problem it names the failing instrument. When all may
        // sit, it keeps the last mounted index, or is left untouched if nothing is mounted.
        if (index)
            *index = i;
        // Without a counts filter, every instrument counts as a table and as an occupant.
        auto counted = [&](std::size_t other) { return !counts || counts(i, other); };
        const auto table = byId.find(spectro.table);
        const VirtualInstrument* carrier =
            table == byId.end() || !counted(table->second) ? nullptr : &instruments[table->second];
        const VirtualInstrument* occupant = nullptr;
        for (std::size_t other : occupants[spectro.table]) {
            if (other != i && counted(other) && !occupant)
                occupant = &instruments[other];
        }
        const QString problem = MountRule(spectro, spectro.table, carrier, occupant);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString DefaultSerial(int deviceType, int port)
{
    // Numbered as the maker numbers each kind, the port making it unique:
    // seven digits for the spectrophotometers, readers and colorimeters,
    // five for the tables (whose serial the white transfer checks).
    int base = 0;
    switch (deviceType) {
    case DeviceTypes::Tavio: base = 1300000; break;
    case DeviceTypes::Vistro: base = 2200000; break;
    case DeviceTypes::Gantro: base = 20100; break;
    case DeviceTypes::Dialto: base = 4100000; break;
    case DeviceTypes::Rolvo: base = 6000000; break;
    case DeviceTypes::Lumeno: base = 3100000; break;
    default: base = 9000000; break;
    }
    // A Vistro on port 3 gives 2200003. An unknown type gives 9000000 plus its port.
    return QString::number(base + port);
}

QString DefaultIdBase(int deviceType)
{
    // Complete appends "-<n>" to this base to make up an id.
    return DeviceTypeName(unsigned(deviceType)).toLower();
}

VirtualBus& VirtualBus::Instance()
{
    // Deliberately never destroyed: stand-in libraries and the notifier may
    // still reach the bus while the process exits.
    static VirtualBus* bus = [] {
        auto* created = new VirtualBus;
        QString error;
        // The start file's error is stored even when instruments came back. A failed Load then
        // replaces it, and the bus stays empty, because Change refused the whole list.
        std::vector<VirtualInstrument> start = BenchConfiguration::StartInstruments(&error);
        created->SetConfigurationError(error);
        QString loadError;
        if (!created->Load(start, &loadError))
            created->SetConfigurationError(loadError);
        return created;
    }();
    return *bus;
}

VirtualBus::VirtualBus() = default;
VirtualBus::~VirtualBus() = default;

VirtualBus::IdBook VirtualBus::BookOf(const Instruments_t& instruments)
{
    // Records only the taken ids. nextNumber stays empty, so the search for a free number restarts
    // at 1 for each base.
    IdBook book;
    for (const VirtualInstrument& instrument : instruments)
        book.used.insert(instrument.id);
    return book;
}

bool VirtualBus::Complete(VirtualInstrument& instrument, IdBook& ids, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // Accepts only types from Tavio to Lumeno, except the combined GantroWithTavio.
    if (instrument.deviceType < DeviceTypes::Tavio || instrument.deviceType > DeviceTypes::Lumeno
        || instrument.deviceType == DeviceTypes::GantroWithTavio)
        return fail(QStringLiteral("unknown instrument type %1").arg(instrument.deviceType));
    // The bench files refuse such a firmware too; an instrument added from
    // code must not report one its library never could.
    if (const QString problem = FirmwareProblem(instrument.deviceType, instrument.firmware); !problem.isEmpty())
        return fail(QStringLiteral("firmware \"%1\" %2").arg(instrument.firmware, problem));
    // The type's registered ids are filled in only when both are zero; a single non-zero id is
    // kept as given.
    if (instrument.vendorId == 0 && instrument.productId == 0) {
        const UsbIds typeIds = IdsOfDeviceType(instrument.deviceType);
        instrument.vendorId = typeIds.vendorId;
        instrument.productId = typeIds.productId;
    }
    if (instrument.id.isEmpty()) {
        // The first free number; numbers below the last one handed out
        // were taken when it was chosen.
        const QString base = DefaultIdBase(instrument.deviceType);
        // emplace returns the existing counter when the base has one, and n is a reference, so the
        // search resumes where the last one stopped. For example, with "<base>-1" and "<base>-2"
        // taken, it tries 1, 2, then 3; 3 is taken as the id, and the counter is left at 4.
        int& n = ids.nextNumber.emplace(base, 1).first->second;
        for (; instrument.id.isEmpty(); ++n) {
            const QString candidate = QStringLiteral("%1-%2").arg(base).arg(n);
            if (!ids.used.count(candidate))
                instrument.id = candidate;
        }
    }
    // Inserting reserves the id for later instruments checked against the same book. A given id
    // already in the book fails here.
    if (!ids.used.insert(instrument.id).second)
        return fail(QStringLiteral("there is already an instrument \"%1\"").arg(instrument.id));
    // The serial is made from nextPort before it advances, so it matches the port assigned below.
    if (instrument.serial.isEmpty())
        instrument.serial = DefaultSerial(instrument.deviceType, nextPort);
    if (instrument.revision.isEmpty())
        instrument.revision = QStringLiteral("1.0");
    // nextPort is never rewound, even when the enclosing change is later refused, so no port
    // number is handed out twice.
    instrument.port = nextPort++;
    return true;
}

bool VirtualBus::Load(const std::vector<VirtualInstrument>& wanted, QString* error)
{
    return Change(
        [this, &wanted](Instruments_t& list, QString* why) {
            Instruments_t loaded;
            loaded.reserve(wanted.size());
            // Uses a fresh book, because the whole list is replaced: ids only need to be unique
            // among the wanted instruments.
            IdBook ids;
            // Each instrument is completed as a copy, so the caller's vector is left as given.
            for (VirtualInstrument instrument : wanted) {
                if (!Complete(instrument, ids, why))
                    return false;
                loaded.push_back(instrument);
            }
            std::size_t index = 0;
            // All mounts are checked only after every id exists, so an instrument may name a table
            // listed after it.
            const QString problem = FirstMountProblem(loaded, &index);
            if (!problem.isEmpty()) {
                if (why)
                    *why = QStringLiteral("\"%1\": %2").arg(loaded[index].id, problem);
                return false;
            }
            list = std::move(loaded);
            return true;
        },
        error);
}

void VirtualBus::Clear()
{
    // An empty list always completes, so this succeeds and reports a removal for every present
    // instrument.
    Load({});
}

bool VirtualBus::Add(VirtualInstrument instrument, QString* error)
{
    return Change(
        [this, &instrument](Instruments_t& list, QString* why) {
            // Ids are checked against the current list; the book is rebuilt from it on every Add.
            IdBook ids = BookOf(list);
            if (!Complete(instrument, ids, why))
                return false;
            if (!instrument.table.isEmpty()) {
                const QString problem = MountProblem(list, instrument, instrument.table);
                if (!problem.isEmpty()) {
                    if (why)
                        *why = problem;
                    return false;
                }
            }
            list.push_back(instrument);
            return true;
        },
        error);
}

bool VirtualBus::Remove(const QString& id)
{
    return Change(
        [&id](Instruments_t& list, QString*) {
            const auto found = std::find_if(list.begin(), list.end(), ById(id));
            if (found == list.end())
                return false;
            list.erase(found);
            // What was mounted on a removed table is left lying, unplugged from it.
            for (VirtualInstrument& other : list) {
                // Dismounting here makes Recompute treat those instruments as standalone again, on
                // ports of their own.
                if (other.table == id)
                    other.table.clear();
            }
            return true;
        },
        nullptr);
}

bool VirtualBus::Update(const QString& id, const std::function<void(VirtualInstrument&)>& update)
{
    return Change(
        [&](Instruments_t& list, QString*) {
            const auto found = std::find_if(list.begin(), list.end(), ById(id));
            if (found == list.end())
                return false;
            // The update cannot refuse. Change still runs, and emits Changed, even when nothing
            // differs.
            update(*found);
            return true;
        },
        nullptr);
}

bool VirtualBus::Plug(const QString& id)
{
    return Update(id, [](VirtualInstrument& instrument) {
        // plugIns counts only the step from unplugged to plugged, so plugging an already connected
        // cable changes nothing.
        if (!instrument.connected)
            ++instrument.plugIns;
        instrument.connected = true;
    });
}

bool VirtualBus::Replug(const QString& id)
{
    return Update(id, [](VirtualInstrument& instrument) {
        // Always counts, even while connected. Enumerate sees the changed count as a new
        // appearance, so the same path is reported removed and arrived again.
        ++instrument.plugIns;
        instrument.connected = true;
    });
}

bool VirtualBus::Unplug(const QString& id)
{
    // Also succeeds for an instrument already unplugged; no event follows, because its path stays
    // empty.
    return Update(id, [](VirtualInstrument& instrument) { instrument.connected = false; });
}

bool VirtualBus::Mount(const QString& spectroId, const QString& gantroId, QString* error)
{
    return Change(
        [&](Instruments_t& list, QString* why) {
            const auto found = std::find_if(list.begin(), list.end(), ById(spectroId));
            if (found == list.end()) {
                if (why)
                    *why = QStringLiteral("there is no instrument \"%1\"").arg(spectroId);
                return false;
            }
            // Mounting again on the table it already sits on passes, because the instrument is not
            // its own occupant.
            const QString problem = MountProblem(list, *found, gantroId);
            if (!problem.isEmpty()) {
                if (why)
                    *why = problem;
                return false;
            }
            // Moving to another table changes the path in Recompute, which Change reports as a
            // removal and an arrival.
            found->table = gantroId;
            return true;
        },
        error);
}

bool VirtualBus::Dismount(const QString& spectroId)
{
    return Update(spectroId, [](VirtualInstrument& instrument) { instrument.table.clear(); });
}

void VirtualBus::Recompute(Instruments_t& list) const
{
    // The pointers stay valid, because the list is not resized while they are used.
    std::map<QString, const VirtualInstrument*> byId;
    for (const VirtualInstrument& instrument : list)
        byId.emplace(instrument.id, &instrument);
    for (VirtualInstrument& instrument : list) {
        const VirtualInstrument* table = nullptr;
        if (!instrument.table.isEmpty()) {
            const auto found = byId.find(instrument.table);
            table = found == byId.end() ? nullptr : found->second;
        }
        // A mounted instrument needs its own cable and a connected table. A table id that no
        // longer resolves leaves it absent.
        instrument.present = instrument.connected && (instrument.table.isEmpty() || (table && table->connected));
        if (!instrument.present) {
            instrument.path.clear();
            continue;
        }
        std::string instance;
        // A table at port 4 puts itself at "bench-4.1" and its spectrophotometer at "bench-4.2". A
        // standalone instrument at port 7 sits at "bench-7".
        if (table)
            instance = "bench-" + std::to_string(table->port) + ".2";
        else if (instrument.deviceType == DeviceTypes::Gantro)
            instance = "bench-" + std::to_string(instrument.port) + ".1";
        else
            instance = "bench-" + std::to_string(instrument.port);
        instrument.path = MakeDevicePath(instrument.vendorId, instrument.productId, instance,
                                         DeviceInterfaceClassFor(instrument.vendorId, instrument.productId));
    }
}

void VirtualBus::Enumerate(const Instruments_t& before, Instruments_t& after)
{
    std::map<QString, const VirtualInstrument*> old;
    for (const VirtualInstrument& instrument : before)
        old.emplace(instrument.id, &instrument);
    auto plugInsOf = [&old](const QString& id, const Instruments_t& list) {
        const auto found = std::find_if(list.begin(), list.end(), ById(id));
        const auto previous = old.find(id);
        return std::make_pair(found == list.end() ? 0 : found->plugIns,
                              previous == old.end() ? 0 : previous->second->plugIns);
    };
    for (VirtualInstrument& instrument : after) {
        const auto previous = old.find(instrument.id);
        const VirtualInstrument* was = previous == old.end() ? nullptr : previous->second;
        // Counts carry over by id, so an instrument that is absent keeps its last count and does
        // not reset to 0.
        instrument.enumeration = was ? was->enumeration : 0;
        if (!instrument.present)
            continue;
        // A replug of the instrument, or of the table it sits on, while it
        // stays present is a new appearance as much as a plug after a gap.
        bool again = !was || !was->present;
        // Looks at the instrument's own cable and its table's. For example, a replug of the Gantro
        // at port 4 raises its plugIns from 1 to 2, so both the table and its mounted instrument
        // gain an enumeration while staying present.
        for (const QString& cable : {instrument.id, instrument.table}) {
            if (cable.isEmpty())
                continue;
            const auto [now, then] = plugInsOf(cable, after);
            again = again || now != then;
        }
        if (again)
            ++instrument.enumeration;
    }
}

bool VirtualBus::Change(const Mutation& mutation, QString* error)
{
    std::vector<std::pair<std::shared_ptr<VirtualInstrumentBehaviour>, VirtualInstrument>> touched;
    std::vector<VirtualInstrument> newcomers;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Works on a copy: a refused mutation returns here and leaves instruments, events and
        // behaviours unchanged.
        Instruments_t changed = instruments;
        if (!mutation(changed, error))
            return false;
        Recompute(changed);
        // Needs Recompute first, because it reads the new presence.
        Enumerate(instruments, changed);

        // What was on the bus, and where: a new path or a new enumeration
        // is a removal and an arrival.
        std::map<QString, std::pair<std::string, int>> before;
        for (const VirtualInstrument& instrument : instruments) {
            if (instrument.present)
                before[instrument.id] = {instrument.path, instrument.enumeration};
        }
        std::vector<std::string> removals;
        std::vector<std::string> arrivals;
        std::set<QString> still;
        for (const VirtualInstrument& instrument : changed) {
            still.insert(instrument.id);
            const auto was = before.find(instrument.id);
            const std::string oldPath = was == before.end() ? std::string() : was->second.first;
            // Skipped when the path is the same and either the instrument was absent both times or
            // its enumeration is unchanged. Any other difference becomes a removal of the old path
            // and an arrival of the new one.
            if (oldPath == instrument.path && (oldPath.empty() || was->second.second == instrument.enumeration))
                continue;
            if (!oldPath.empty())
                removals.push_back(oldPath);
            if (!instrument.path.empty())
                arrivals.push_back(instrument.path);
        }
        // Ids missing from the new list entirely were removed; their old paths are queued as
        // removals.
        for (const auto& [id, where] : before) {
            if (!still.count(id))
                removals.push_back(where.first);
        }
        // As on a real hub: devices behind a hub go first and come last,
        // and a hub's devices go in port order.
        SortByPort(removals, true);
        SortByPort(arrivals, false);
        // Events are pushed while the bus mutex is still held, so every subscriber sees changes in
        // the order they were applied.
        for (KalvexVirtualBusSubscription* subscription : subscriptions) {
            for (const std::string& path : removals)
                Push(subscription, KALVEX_VIRTUAL_BUS_REMOVAL, path);
            for (const std::string& path : arrivals)
                Push(subscription, KALVEX_VIRTUAL_BUS_ARRIVAL, path);
        }

        // Behaviours follow their instruments; new ones are made below,
        // outside the lock, so that a factory may use the bus.
        std::map<QString, std::shared_ptr<VirtualInstrumentBehaviour>> kept;
        // Behaviours of instruments no longer in the list are dropped when kept replaces the map.
        for (const VirtualInstrument& instrument : changed) {
            const auto behaviour = behaviours.find(instrument.id);
            if (behaviour == behaviours.end()) {
                newcomers.push_back(instrument);
                continue;
            }
            kept[instrument.id] = behaviour->second;
            const auto was = before.find(instrument.id);
            // An instrument that was absent is touched if it now has a path; one that was present
            // is touched if its path or enumeration differs, including when it left the bus.
            if (was == before.end() ? !instrument.path.empty()
                                    : was->second != std::make_pair(instrument.path, instrument.enumeration))
                touched.emplace_back(behaviour->second, instrument);
        }
        behaviours = std::move(kept);
        instruments = std::move(changed);
    }
    // An instrument whose type had no factory stays a newcomer on every later change, so a factory
    // registered later is picked up at the next change.
    for (const VirtualInstrument& newcomer : newcomers) {
        BehaviourFactory factory;
        {
            std::lock_guard<std::mutex> lock(behaviourFactoriesMutex);
            const auto found = BehaviourFactories().find(newcomer.deviceType);
            if (found != BehaviourFactories().end())
                factory = found->second;
        }
        std::shared_ptr<VirtualInstrumentBehaviour> made = factory ? factory(newcomer) : nullptr;
        if (!made)
            continue;
        std::lock_guard<std::mutex> lock(mutex);
        // The lock was released during the factory call, so the instrument may be gone, or another
        // change may already have given it a behaviour. emplace keeps the first one.
        const auto current = std::find_if(instruments.begin(), instruments.end(), ById(newcomer.id));
        if (current != instruments.end() && behaviours.emplace(newcomer.id, made).second)
            touched.emplace_back(made, *current);
    }
    // Called outside every lock, so a behaviour may call back into the bus.
    for (const auto& [behaviour, instrument] : touched)
        behaviour->PresenceChanged(instrument);
    // Emitted for every accepted change, including ones that changed nothing visible.
    emit Changed();
    return true;
}

std::optional<VirtualInstrument> VirtualBus::Instrument(const QString& id) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = std::find_if(instruments.begin(), instruments.end(), ById(id));
    if (found == instruments.end())
        return std::nullopt;
    // Returns a copy, so the caller's value does not follow later changes.
    return *found;
}

std::optional<VirtualInstrument> VirtualBus::InstrumentAt(const std::string& path) const
{
    // Absent instruments have empty paths, so an empty path can never match; it returns before
    // locking.
    if (path.empty())
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex);
    for (const VirtualInstrument& instrument : instruments) {
        if (instrument.present && instrument.path == path)
            return instrument;
    }
    return std::nullopt;
}

std::shared_ptr<VirtualInstrumentBehaviour> VirtualBus::Behaviour(const QString& id) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = behaviours.find(id);
    return found == behaviours.end() ? nullptr : found->second;
}

void VirtualBus::RegisterBehaviour(int deviceType, BehaviourFactory factory)
{
    std::lock_guard<std::mutex> lock(behaviourFactoriesMutex);
    // A second registration for the same type replaces the first.
    BehaviourFactories()[deviceType] = std::move(factory);
}

void VirtualBus::SetConfigurationError(const QString& error)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        configurationError = error;
    }
    // Emitted after the lock is released, so a directly connected slot may read
    // ConfigurationError.
    emit Changed();
}

std::vector<VirtualBus::Node> VirtualBus::PresentDevices() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Node> nodes;
    for (const VirtualInstrument& instrument : instruments) {
        if (!instrument.present)
            continue;
        // The root "bench" and the Gantro hubs such as "bench-4" are named as parents but never
        // listed as nodes.
        nodes.push_back({instrument.path, ParentOf(instrument.path)});
    }
    // Parents before their children: a stable sort by depth, read once per node.
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        order.emplace_back(Depth(nodes[i].path), i);
    // The stable sort keeps list order among instruments at the same depth.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Node> sorted;
    sorted.reserve(nodes.size());
    for (const auto& [depth, index] : order)
        sorted.push_back(std::move(nodes[index]));
    nodes = std::move(sorted);
    return nodes;
}

KalvexVirtualBusSubscription* VirtualBus::Subscribe()
{
    auto* subscription = new KalvexVirtualBusSubscription;
    // Non-blocking, so NextEvent's read of a counter that is already zero fails with EAGAIN
    // instead of waiting.
    subscription->fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (subscription->fd < 0) {
        qCWarning(lcBench) << "Cannot subscribe to the virtual bus:" << strerror(errno);
        delete subscription;
        return nullptr;
    }
    // A subscriber only gets events from changes made after this point; the devices already
    // present come from PresentDevices.
    std::lock_guard<std::mutex> lock(mutex);
    subscriptions.insert(subscription);
    return subscription;
}

void VirtualBus::Unsubscribe(KalvexVirtualBusSubscription* subscription)
{
    if (!subscription)
        return;
    {
        // The subscription leaves the set before its descriptor is closed, so Change never writes
        // to a closed descriptor. Events still queued are dropped with it.
        std::lock_guard<std::mutex> lock(mutex);
        subscriptions.erase(subscription);
    }
    close(subscription->fd);
    delete subscription;
}

} // namespace Bench
} // namespace Kalvex

// The table device discovery loads at run time.

namespace {

using Kalvex::Bench::VirtualBus;

void Enumerate(KalvexVirtualBusVisitor visitor, void* context)
{
    if (!visitor)
        return;
    // The vector lives only for this loop, so the path and parent pointers are valid only during
    // each visitor call.
    for (const VirtualBus::Node& node : VirtualBus::Instance().PresentDevices())
        visitor(context, node.path.c_str(), node.parent.c_str());
}

KalvexVirtualBusSubscription* Subscribe()
{
    return VirtualBus::Instance().Subscribe();
}

int Descriptor(KalvexVirtualBusSubscription* subscription)
{
    // A null subscription gives -1, a descriptor no poll can wait on.
    return subscription ? subscription->fd : -1;
}

int NextEvent(KalvexVirtualBusSubscription* subscription, KalvexVirtualBusEvent* event)
{
    // Returns 1 for each event copied out, and 0 when there is none or an argument is null.
    if (!subscription || !event)
        return 0;
    std::lock_guard<std::mutex> lock(subscription->mutex);
    if (subscription->events.empty())
        return 0;
    *event = subscription->events.front();
    subscription->events.pop_front();
    if (subscription->events.empty()) {
        // Drained: clear the counter so that poll() sleeps again.
        std::uint64_t count = 0;
        // EAGAIN means the counter was already zero, so only other read errors are logged.
        if (read(subscription->fd, &count, sizeof count) < 0 && errno != EAGAIN)
            qCWarning(Kalvex::Bench::lcBench) << "Cannot reset a bus event counter:" << strerror(errno);
    }
    return 1;
}

void Unsubscribe(KalvexVirtualBusSubscription* subscription)
{
    VirtualBus::Instance().Unsubscribe(subscription);
}

} // namespace

extern "C" Q_DECL_EXPORT const KalvexVirtualBusInterface* KalvexVirtualBus()
{
    // A static table built once, so the returned pointer stays valid for the rest of the process.
    static const KalvexVirtualBusInterface table{
        KALVEX_VIRTUAL_BUS_VERSION, &Enumerate, &Subscribe, &Descriptor, &NextEvent, &Unsubscribe,
        &Kalvex::Bench::ShowPanelOnce};
    return &table;
}
