#pragma once

// The bench's Rolvo chart readers for tests and tools.
//
//   using namespace Kalvex::Bench;
//   auto reader = RolvoBench::Instance().Reader("rolvo");
//   reader->InsertChart();
//   reader->SetFault(RolvoFault::CarriageStuck, true);
//   VirtualBus::Instance().Unplug("rolvo");
//
// Every Rolvo on the virtual bus has one SimulatedRolvo, created when the
// bench first sees it; plugging and unplugging stay the bus's business.

#include "BenchRoster.h"
#include "SimulatedRolvo.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Kalvex {
namespace Bench {

class RolvoBench : public QObject
{
    Q_OBJECT

public:
    static RolvoBench& Instance();

    // The reader with this bench id; null for none.
    std::shared_ptr<SimulatedRolvo> Reader(const QString& benchId) const { return roster.Find(benchId); }
    // The reader present at this device interface path; null for none.
    std::shared_ptr<SimulatedRolvo> ReaderAt(const QString& path) const;
    // Every reader on the bench, present or not, in bench order.
    std::vector<std::shared_ptr<SimulatedRolvo>> Readers() const { return roster.All(); }
    // Clears every fault switch of every reader.
    void ClearFaults();

signals:
    // A reader was added to the bench (the panel shows its controls).
    void ReadersChanged();

private:
    RolvoBench();

    BenchRoster<SimulatedRolvo> roster;
};

} // namespace Bench
} // namespace Kalvex
