#pragma once

#include "RolvoSdk.h"
#include "SimulatedInstrument.h"
#include "VirtualBus.h"

#include <QObject>
#include <QString>

#include <mutex>
#include <set>
#include <vector>

namespace Kalvex {
namespace Bench {

// What can go wrong with a chart reader on the bench (RolvoFaults() tells each).
enum class RolvoFault { CarriageStuck, ChartSensorStuck, Disconnect };
const FaultTable<RolvoFault>& RolvoFaults();

// A library request's outcome: the code and, for a failure, the text the
// library keeps as its last error.
struct RolvoOutcome
{
    ROLVO_Result code = ROLVO_OK;
    QString error;

    static RolvoOutcome Ok() { return {}; }
    static RolvoOutcome Failure(ROLVO_Result code, const QString& error) { return {code, error}; }
    bool IsOk() const { return code == ROLVO_OK; }
};

// The Rolvo sheet-fed chart reader: its feeder with the chart sensor, the
// carriage that carries the measuring head, its identity and the session the
// program opens. What it answers comes from what the hands and the program
// really did: a chart the hands inserted, the carriage where the last move
// left it. Thread-safe: the bench panel, the automatic operator and the
// library's callers may meet.
class SimulatedRolvo : public SimulatedInstrument
{
    Q_OBJECT

public:
    // Where the carriage rests after the last sheet, millimetres from home.
    static constexpr double ParkPosition = 182.5;

    explicit SimulatedRolvo(const VirtualInstrument& instrument);

    QString SerialNumber() const { return SerialText(); }
    QString Path() const { return Locked(mutex, path); }

    const FaultSwitches& Faults() const override { return RolvoFaults(); }

    // --- The hands on the bench ---
    void InsertChart();
    void RemoveChart();
    bool ChartInserted() const { return Locked(mutex, chart); }
    void SetFault(RolvoFault fault, bool on);
    bool HasFault(RolvoFault fault) const { return UnderLock(mutex, [&] { return faults.count(fault) != 0; }); }
    // One line for the panel: presence, session, chart, carriage.
    QString StateText() const override;

    // --- The bus (RolvoBench follows it) ---
    // On the bus at this path, in its n-th appearance there, or gone; the
    // session is lost with the cable, and with a new appearance also when no
    // one saw the reader gone.
    void SetPresent(bool nowPresent, const QString& nowPath, int enumeration);
    bool IsPresent() const { return Locked(mutex, present); }

    // --- Library requests ---
    RolvoOutcome Open();
    void Close();
    bool IsOpen() const { return Locked(mutex, open); }
    RolvoOutcome ChartSensor(bool& inserted);
    // Travels on the clock; the reader's lock is not held meanwhile.
    RolvoOutcome MoveHome();
    RolvoOutcome Option(const QString& key, QString& value);
    double CarriagePosition() const { return Locked(mutex, position); }

protected:
    void SetFaultValue(int value, bool on) override { SetFault(RolvoFault(value), on); }
    bool FaultValue(int value) const override { return HasFault(RolvoFault(value)); }

private:
    // The session's check before a request; pulls the cable when the
    // disconnect fault is set. Called without the lock.
    RolvoOutcome Usable();

    mutable std::mutex mutex; //!< Guards everything below.
    QString path;
    const QString firmware;
    bool present = true;
    int appearance = 0;
    bool open = false;
    bool chart = false;
    bool stuckReading = false; // what a stuck sensor keeps reporting
    std::set<RolvoFault> faults;
    double position = ParkPosition;
};

} // namespace Bench
} // namespace Kalvex
