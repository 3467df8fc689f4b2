/*
 * Models one Rolvo reader: a chart in the feeder, a carriage position in millimetres, presence on
 * the bus, an open session, and three fault switches described in the fault table. Hands and tools
 * change the chart and the faults, and the bus reports presence through SetPresent. Library
 * requests pass through Usable, which demands a present, open reader and carries out a pending
 * disconnect. All state sits under one mutex. It is released before Changed is emitted and during
 * the carriage's travel, so a slow move never holds other callers.
 */
#include "SimulatedRolvo.h"

#include "InstrumentTime.h"
#include "VirtualBus.h"

#include <cmath>

namespace Kalvex {
namespace Bench {

namespace {

// How fast the carriage travels, millimetres per clock second.
constexpr double CarriageSpeed = 120.0;
// How long a stuck carriage tries before the reader gives up.
constexpr qint64 StuckGiveUpMs = 4000;
constexpr const char* FirmwareVersion = "2.14.0";

RolvoOutcome NotConnected(const QString& id)
{
    return RolvoOutcome::Failure(ROLVO_ERR_DEVICE_NOT_CONNECTED, QString("Reader %1 is not connected").arg(id));
}

} // namespace

const FaultTable<RolvoFault>& RolvoFaults()
{
    // Each row gives the fault, its switch name, a panel description and one further text. The
    // table is built once, on first use.
    static const FaultTable<RolvoFault> table{
        {RolvoFault::CarriageStuck, "carriage stuck",
         "The carriage does not move: a move home gives up after a few seconds (80).",
         "home sensor not reached - 80"},
        {RolvoFault::ChartSensorStuck, "chart sensor stuck",
         "The chart sensor keeps reporting what it saw when the switch went on.",
         "the chart sensor did not report the chart"},
        {RolvoFault::Disconnect, "disconnect",
         "The cable comes out during the program's next request to the open reader.",
         "is not connected - 12"},
    };
    return table;
}

// A blank serial or firmware in the configuration falls back to the defaults. The path is taken as
// configured and may change with each appearance on the bus.
SimulatedRolvo::SimulatedRolvo(const VirtualInstrument& instrument)
    : SimulatedInstrument(instrument.id, instrument.serial.isEmpty() ? QStringLiteral("6000001") : instrument.serial),
      path(QString::fromStdString(instrument.path)),
      firmware(instrument.firmware.isEmpty() ? QString::fromLatin1(FirmwareVersion) : instrument.firmware)
{
}

void SimulatedRolvo::InsertChart()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        chart = true;
    }
    // Emitted after the lock is released, so a slot that reads state back through the locked
    // getters does not deadlock on the non-recursive std::mutex.
    emit Changed();
}

void SimulatedRolvo::RemoveChart()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        chart = false;
    }
    emit Changed();
}

void SimulatedRolvo::SetFault(RolvoFault fault, bool on)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The reading is frozen only when SwitchFault returns true while turning the sensor fault
        // on. The frozen value is the chart state at that moment.
        if (SwitchFault(faults, fault, on) && fault == RolvoFault::ChartSensorStuck && on)
            stuckReading = chart;
    }
    emit Changed();
}

QString SimulatedRolvo::StateText() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return QString("%1, %2; %3; carriage at %4 mm")
        .arg(present ? tr("on the bus") : tr("unplugged"), open ? tr("open") : tr("closed"),
             chart ? tr("a chart in the feeder") : tr("feeder empty"))
        .arg(position, 0, 'f', 1);
}

void SimulatedRolvo::SetPresent(bool nowPresent, const QString& nowPath, int enumeration)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The bus may report an unchanged reader while another instrument
        // comes or goes: nothing to do then.
        if (nowPresent == present && (!nowPresent || (enumeration == appearance && nowPath == path)))
            return;
        // The session is lost when the reader goes, and also when it reappears under a new
        // enumeration although no departure was reported. For example, a reader present at
        // appearance 3 and then reported at 4 is closed, while a path change within appearance 3
        // keeps it open.
        if (!nowPresent || enumeration != appearance)
            open = false;
        present = nowPresent;
        if (nowPresent) {
            appearance = enumeration;
            // An empty path keeps the previous one.
            if (!nowPath.isEmpty())
                path = nowPath;
        }
    }
    emit Changed();
}

RolvoOutcome SimulatedRolvo::Open()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Opening an already open reader succeeds again; opening an unplugged one fails and
        // changes nothing.
        if (!present)
            return NotConnected(id);
        open = true;
    }
    emit Changed();
    return RolvoOutcome::Ok();
}

void SimulatedRolvo::Close()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = false;
    }
    emit Changed();
}

RolvoOutcome SimulatedRolvo::Usable()
{
    bool pull = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!present)
            return NotConnected(id);
        if (!open)
            return RolvoOutcome::Failure(ROLVO_ERR_DEVICE_NOT_OPEN, QString("Reader %1 is not open").arg(id));
        // The disconnect fault fires once: erasing it under the lock means only the first request
        // after it is switched on pulls the cable.
        pull = faults.erase(RolvoFault::Disconnect) > 0;
    }
    // Unplug is called after the lock is released, because the bench then unplugs this reader,
    // which needs the lock again.
    if (pull) {
        // The bus tells the bench, which unplugs this reader.
        VirtualBus::Instance().Unplug(id);
        return NotConnected(id);
    }
    return RolvoOutcome::Ok();
}

RolvoOutcome SimulatedRolvo::ChartSensor(bool& inserted)
{
    if (const RolvoOutcome usable = Usable(); !usable.IsOk())
        return usable;
    std::lock_guard<std::mutex> lock(mutex);
    // A stuck sensor reports the chart state from when the fault went on, whatever the hands did
    // since.
    inserted = faults.count(RolvoFault::ChartSensorStuck) ? stuckReading : chart;
    return RolvoOutcome::Ok();
}

RolvoOutcome SimulatedRolvo::MoveHome()
{
    if (const RolvoOutcome usable = Usable(); !usable.IsOk())
        return usable;
    double from = 0;
    bool stuck = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        from = position;
        stuck = faults.count(RolvoFault::CarriageStuck) != 0;
    }
    // Travel time is the distance home at CarriageSpeed, rounded up. From the park position, 182.5
    // mm / 120 mm/s is 1520.83 ms, so 1521 ms. A stuck carriage always spends StuckGiveUpMs
    // instead.
    const qint64 travelMs = stuck ? StuckGiveUpMs : qint64(std::ceil(from / CarriageSpeed * 1000.0));
    // A cable pulled on the way ends the move where the carriage stands.
    qint64 done = 0;
    // Spend runs without the reader's lock. done receives the time actually spent, which places
    // the carriage when the move is cut off.
    const bool stayed = InstrumentTime::Spend(travelMs, InstrumentTime::OnBus(id), &done);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A cut-short wait, a lost presence or a closed session during travel all report not
        // connected. A free carriage stops part way: cut after 700 ms from 182.5 mm, it stands at
        // 182.5 - 120 × 0.7 = 98.5 mm. A stuck carriage stays where it was.
        if (!stayed || !present || !open) {
            if (!stuck)
                position = qMax(0.0, from - CarriageSpeed * double(done) / 1000.0);
            return NotConnected(id);
        }
        // A stuck carriage that kept its connection fails after the give-up time, with its
        // position unchanged.
        if (stuck)
            return RolvoOutcome::Failure(ROLVO_ERR_CARRIAGE_BLOCKED,
                                         QString("Carriage blocked at %1 mm: home sensor not reached")
                                             .arg(position, 0, 'f', 1));
        position = 0.0;
    }
    emit Changed();
    return RolvoOutcome::Ok();
}

RolvoOutcome SimulatedRolvo::Option(const QString& key, QString& value)
{
    if (const RolvoOutcome usable = Usable(); !usable.IsOk())
        return usable;
    std::lock_guard<std::mutex> lock(mutex);
    // Only these three reader options exist, and value is written only on success.
    if (key == "SerialNumber")
        value = serial;
    else if (key == "FirmwareVersion")
        value = firmware;
    else if (key == "CarriagePosition")
        value = QString::number(position, 'f', 1);
    else
        return RolvoOutcome::Failure(ROLVO_ERR_UNKNOWN_OPTION, QString("Unknown option '%1'").arg(key));
    return RolvoOutcome::Ok();
}

} // namespace Bench
} // namespace Kalvex
