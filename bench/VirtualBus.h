#pragma once

// The virtual instrument bench's USB bus: instruments that Kalvex finds,
// lists, plugs and unplugs exactly like real ones. Device discovery reaches
// it only through the C table of devices/VirtualBusInterface.h, which this
// library exports; the stand-in instrument libraries and tests use this C++
// API directly.
//
// Topology, as discovery sees it: every instrument has a port of its own on
// the bench's root hub ("bench-<port>"). A Gantro brings a hub: the table
// itself hangs at "bench-<port>.1" and the spectrophotometer mounted on it at
// "bench-<port>.2", so the two are siblings. A mounted instrument is present
// only while its table is.


#include "Locked.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct KalvexVirtualBusSubscription;

namespace Kalvex {
namespace Bench {

struct VirtualInstrument
{
    QString id;               // unique name on the bench ("tavio", "gantro-2")
    int deviceType = 0;       // DeviceTypes::Tavio ... DeviceTypes::Lumeno
    int vendorId = 0;         // 0: the registered ids of deviceType
    int productId = 0;
    QString serial;
    QString revision;
    // The firmware version as its library reports it; empty: the one its
    // family gives it (by revision, or its only one).
    QString firmware;
    bool connected = true;    // its cable is plugged in
    int plugIns = 0;          // how often its cable went in (a replug counts too)
    QString table;            // id of the Gantro it is mounted on; empty if none

    // Kept by the bus.
    int port = 0;
    bool present = false;     // visible on the bus now
    std::string path;         // device interface path while present
    // Counts its appearances on the bus. A new one is a new enumeration:
    // sessions opened before it are gone, even where the path is the same.
    int enumeration = 0;
};

// Behaviour that later parts of the bench attach to a virtual instrument
// (buttons, measurements, faults). The bus only keeps it with its instrument
// and tells it when the instrument appears on or leaves the bus.
class VirtualInstrumentBehaviour
{
public:
    virtual ~VirtualInstrumentBehaviour();
    virtual void PresenceChanged(const VirtualInstrument& instrument) { (void)instrument; }
};

class VirtualBus : public QObject
{
    Q_OBJECT

public:
    using BehaviourFactory = std::function<std::shared_ptr<VirtualInstrumentBehaviour>(const VirtualInstrument&)>;

    // The bench of this process. Created on first use with the instruments of
    // the bench file named by KALVEX_BENCH_FILE, or the default bench.
    static VirtualBus& Instance();

    // Replaces every instrument; arrivals and removals are reported for the
    // difference. False (and nothing changed) when the set is inconsistent.
    bool Load(const std::vector<VirtualInstrument>& instruments, QString* error = nullptr);
    void Clear();
    // Adds an instrument; an empty id is made up. False on a duplicate id, an
    // unknown type or an impossible mount.
    bool Add(VirtualInstrument instrument, QString* error = nullptr);
    bool Remove(const QString& id);

    // The operator's actions. False for an unknown id or an impossible mount.
    bool Plug(const QString& id);
    bool Unplug(const QString& id);
    // The cable pulled and pushed back in at once: the bus reports the
    // instrument gone and back, and no library call finds it absent between.
    bool Replug(const QString& id);
    bool Mount(const QString& spectroId, const QString& gantroId, QString* error = nullptr);
    bool Dismount(const QString& spectroId);

    std::vector<VirtualInstrument> Instruments() const { return Locked(mutex, instruments); }
    std::optional<VirtualInstrument> Instrument(const QString& id) const;
    // The instrument present at this device interface path.
    std::optional<VirtualInstrument> InstrumentAt(const std::string& path) const;
    std::shared_ptr<VirtualInstrumentBehaviour> Behaviour(const QString& id) const;

    // Behaviour for every instrument of a type added from now on.
    static void RegisterBehaviour(int deviceType, BehaviourFactory factory);

    // What went wrong with the bench file at start; empty if nothing did.
    QString ConfigurationError() const { return Locked(mutex, configurationError); }
    void SetConfigurationError(const QString& error);

    // Bus side, for the exported C table.
    struct Node
    {
        std::string path;
        std::string parent;
    };
    std::vector<Node> PresentDevices() const;
    KalvexVirtualBusSubscription* Subscribe();
    void Unsubscribe(KalvexVirtualBusSubscription* subscription);

signals:
    // Any change of instruments or their state; emitted on the changing thread.
    void Changed();

private:
    VirtualBus();
    ~VirtualBus() override;

    using Instruments_t = std::vector<VirtualInstrument>;
    using Mutation = std::function<bool(Instruments_t&, QString*)>;
    // Applies a change under the lock, recomputes presence and paths, and
    // queues the removals (children first) and arrivals (parents first).
    bool Change(const Mutation& mutation, QString* error);
    // Changes one instrument; false if there is none with this id.
    bool Update(const QString& id, const std::function<void(VirtualInstrument&)>& update);
    void Recompute(Instruments_t& instruments) const;
    // Counts a new appearance of every instrument that came onto the bus
    // between the two lists.
    static void Enumerate(const Instruments_t& before, Instruments_t& after);
    // The ids taken so far and, per default id base, where the search for a
    // free number goes on, so that filling a bench costs one look-up each.
    struct IdBook
    {
        std::set<QString> used;
        std::map<QString, int> nextNumber;
    };
    static IdBook BookOf(const Instruments_t& instruments);
    bool Complete(VirtualInstrument& instrument, IdBook& ids, QString* error);

    mutable std::mutex mutex; //!< Guards every member below.
    Instruments_t instruments;
    std::map<QString, std::shared_ptr<VirtualInstrumentBehaviour>> behaviours;
    std::set<KalvexVirtualBusSubscription*> subscriptions;
    int nextPort = 1;
    QString configurationError;
};

// Whether an instrument of this type can sit on a Gantro (a Tavio or a Vistro).
bool CanSitOnGantro(int deviceType);

// Checks that spectro may sit on the instrument gantroId; empty if it may.
QString MountProblem(const std::vector<VirtualInstrument>& instruments,
                     const VirtualInstrument& spectro, const QString& gantroId);

// The same checks for every mounted instrument of a whole bench at once, in
// one pass: the problem of the first that may not sit where it is (empty
// if all may), and its index. isCandidate(j) limits the instruments that
// count as tables and as other occupants.
QString FirstMountProblem(const std::vector<VirtualInstrument>& instruments, std::size_t* index,
                          const std::function<bool(std::size_t mounted, std::size_t other)>& counts = {});

// The first part of the id made up for an instrument without one ("tavio").
QString DefaultIdBase(int deviceType);
// The serial number of an instrument given none, on its port: a number as
// the maker gives that kind ("1300001" for a Tavio on port 1, "20114" for
// a Gantro on port 14).
QString DefaultSerial(int deviceType, int port);

} // namespace Bench
} // namespace Kalvex
