#pragma once

// The bench's Gantro tables for tests and tools.
//
//   using namespace Kalvex::Bench;
//   auto table = GantroBench::Instance().Table("gantro");
//   table->SetFault(GantroFault::ObjectOnTable, true);
//   VirtualBus::Instance().Dismount("mounted");   // the Tavio comes off
//   VirtualBus::Instance().Unplug("gantro");      // the table leaves the bus
//
// Every Gantro on the virtual bus has one SimulatedGantro, created when the
// bench first sees it. Plugging, unplugging and mounting stay the bus's
// business; this follows them and reports them as device events: 4113 and
// 4114 when the table comes and goes, 17 and 18 when a Tavio is mounted on
// it or leaves it (under the table's bench id).

#include "BenchRoster.h"
#include "SimulatedGantro.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Kalvex {
namespace Bench {

class GantroBench : public QObject, public FamilyBench<SimulatedGantro, GantroBench>, public FamilyEvents<uint32_t>
{
    Q_OBJECT

public:
    static constexpr uint32_t TableAttached = 4113;
    static constexpr uint32_t TableDisconnected = 4114;

    std::shared_ptr<SimulatedGantro> Table(const QString& benchId) const { return Instrument(benchId); }
    std::vector<std::shared_ptr<SimulatedGantro>> Tables() const { return Instruments(); }
    // The bench id of the Tavio mounted on the table; empty for none.
    QString MountedTavio(const QString& tableId) const;
    // The Tavio a person would put on this table: the one last taken off
    // it, else the first Tavio or Vistro on the bench that sits on no
    // table; empty when the table carries one or there is none.
    QString TavioToMount(const QString& tableId) const;
    // The table whose white reference a person puts this Tavio on: the
    // present table it was last taken off, else the first present table;
    // null when no table is present.
    std::shared_ptr<SimulatedGantro> TableBeside(const QString& tavioId) const;
    // Puts that Tavio on the table or takes the mounted one off (through
    // the bus); false when there is nothing to do.
    bool MountTavio(const QString& tableId);
    bool UnmountTavio(const QString& tableId);
    // Switches a table's mains; the library reports the table leaving
    // (4114) or coming back (4113) on its handle. False for an unknown id.
    bool SetPower(const QString& tableId, bool on);
    // Clears every fault switch of every table and gives every table power.
    void ClearFaults();

signals:
    // A table was plugged, unplugged, powered or got or lost its Tavio (any thread).
    void Changed();

private:
    friend FamilyBench;
    GantroBench();
    // Follows one table's change: the Tavio leaves before its table and comes after it.
    void Follow(const BenchRoster<SimulatedGantro>::Change& change, bool report);

    mutable std::mutex mutex; //!< Guards mounted and lastCarried.
    std::map<QString, QString> mounted; // table id -> Tavio id
    std::map<QString, QString> lastCarried; // table id -> the Tavio last taken off it
};

} // namespace Bench
} // namespace Kalvex
