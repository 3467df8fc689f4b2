#pragma once

#include "SimulatedInstrument.h"
#include "ombrix/UloSdk.h"

#include <QString>

#include <mutex>
#include <set>
#include <vector>

namespace Kalvex {
namespace Bench {

// What can go wrong with a scanning table on the bench (GantroFaults() tells each).
enum class GantroFault {
    ObjectOnTable, TavioMisaligned, DirtyWhiteTile, PositionError, CalibrationFails, PositionUnread,
    DarkWhiteReference,
};
const FaultTable<GantroFault>& GantroFaults();

// Where a table point lies, in millimetres.
struct TablePoint
{
    float x = 0;
    float y = 0;
};

// The Gantro scanning table: its carriage, speeds, counters, identity and
// white base, and the connection of the Tavio that rides on it. It answers
// the table's requests and keeps the state from which the library's
// connection status arises; the hands on the bench plug, unplug and mount.
// Thread-safe: the bench panel and the library's callers may meet.
class SimulatedGantro : public SimulatedInstrument
{
    Q_OBJECT

public:
    // Connection status bits as the library reports them for a table handle.
    enum ConnectionBit : uint32_t { SpectroPresent = 1, SpectroOpen = 2, TablePresent = 4, TableOpen = 8 };

    // The home corner and the white tile's centre.
    static constexpr TablePoint Home{-160.0f, 0.0f};
    static constexpr TablePoint WhiteTile{110.2f, 120.0f};
    // The white reference's CIELab D50 lightness when clean (the tile on
    // the height wheel the carriage calibrates on, and the Tavio measures
    // in a white transfer).
    static constexpr double WhiteReferenceL = 93.5;
    // The error of PositionError along x.
    static constexpr float FaultyError = 1.4f;
    // Millimetres per second of a move.
    static constexpr int MoveSpeed = 120;

    // firmware: the firmware option's number; 0: the table's own.
    SimulatedGantro(const QString& id, const QString& serialNumber, const QString& path, int firmware = 0);

    QString Path() const { return Locked(mutex, path); }
    // Its status, the Tavio it carries, power, carriage and white base.
    QString StateText() const override;
    const FaultSwitches& Faults() const override { return GantroFaults(); }

    // --- The hands on the bench (GantroBench follows the bus with them) ---
    // The table appears on the bus; path: where it was enumerated, if known.
    void Plug(const QString& newPath = QString());
    // The table and the Tavio on its hub leave the bus; the table's session
    // stays open (a stale handle) until the program closes it.
    void Unplug();
    // The table's mains: without power its controller leaves the hub (the
    // table is no longer present) while a Tavio on the hub stays, and an
    // open session of the table stays stale until the program closes it.
    void SetPowered(bool on);
    bool IsPowered() const { return Locked(mutex, powered); }
    void MountTavio() { UnderLock(mutex, [&] { mounted = true; }); }
    void UnmountTavio();
    bool IsPresent() const { return Locked(mutex, present); }
    void SetFault(GantroFault fault, bool on);
    bool Fault(GantroFault fault) const { return UnderLock(mutex, [&] { return faults.count(fault) != 0; }); }
    // The target at which PositionError strikes, and by how much the
    // carriage then misses it in each axis (FaultyError along x by default).
    void SetFaultyTarget(TablePoint target) { UnderLock(mutex, [&] { faultyTarget = target; }); }
    void SetFaultyError(float dx, float dy) { UnderLock(mutex, [&] { faultyError = {dx, dy}; }); }
    // CalibrationFails strikes at this attempt (1 = the next one).
    void SetFailingCalibration(int attempt);
    // Something the table itself loses: no open session survives it.
    void ResetSession();

    // --- Library requests (results are library codes) ---
    // Opens the table and, if mounted, the Tavio on it; 20 when both were open.
    ULO_Result Open(QString* error);
    void Close();
    // Status bits from what the bench and the program did.
    uint32_t ConnectionStatus() const;
    // The Tavio left while open through the table: its session is gone,
    // even once it is back, until the table is opened or closed again.
    bool TavioSessionLost() const { return Locked(mutex, tavioLost); }

    ULO_Result SetPosition(float x, float y, QString* error);
    ULO_Result GetPosition(float* x, float* y, QString* error) const;
    ULO_Result MoveHome(QString* error);
    ULO_Result Scan(TablePoint start, TablePoint end, QString* error);
    // A calibration of the Tavio on the table, where the carriage stands.
    ULO_Result Calibrate(QString* error);

    // Table options: numeric keys without their prefix ("44420") and the
    // named ones ("SerialNumber", "DevicePath", "EnableElectrostaticFoil").
    bool GetOption(const QString& key, QString& value) const;
    ULO_Result SetOption(const QString& key, const QString& value, QString* error);

    // The white base the white transfer stores on the table (reflectance
    // factors, as the Tavio measured them); empty: the factory's.
    // The table must be present and open.
    ULO_Result StoreWhiteBase(const std::vector<float>& values, qint64 secondsSince1970, QString* error);
    std::vector<float> WhiteBase() const { return Locked(mutex, whiteBase); }
    // Back to the white base the table left the factory with.
    void RestoreFactoryWhiteBase();
    // Lightness of the stored white base and of the white reference now.
    double WhiteBaseLightness() const;
    double WhiteReferenceLightness() const;

    // The duration in clock milliseconds of a move over distance mm.
    static qint64 TravelMs(float distance, int speed);

protected:
    void SetFaultValue(int value, bool on) override { SetFault(GantroFault(value), on); }
    bool FaultValue(int value) const override { return Fault(GantroFault(value)); }

private:
    const QString& serialNumber = serial; // as the table's messages name it
    ULO_Result Usable(QString* error) const;
    // How far the white reference lies from the stored white base, as the
    // table's calibration judges it (dirt included).
    double WhiteTileDeltaELocked() const;
    // Moves the carriage (on the clock) and counts it; the table's lock is
    // not held while it travels.
    ULO_Result Travel(TablePoint target, int speed, bool relative, QString* error);
    TablePoint Landing(TablePoint target) const;
    // Waits out a travel of ms clock milliseconds; the share of it done
    // when an unplug or a power cut ended it, else 1.
    double TravelFor(qint64 ms);
    // The Tavio left or its way to the program is gone: an open session of
    // it is lost (under the lock).
    void LoseTavioSession();


    mutable std::mutex mutex; //!< Guards everything below.
    QString path;
    const int firmware;
    bool present = true;
    bool powered = true;
    bool mounted = false;
    bool tableOpen = false;
    bool tavioOpen = false;
    bool tavioLost = false;
    std::set<GantroFault> faults;
    TablePoint faultyTarget{150.0f, 330.0f};
    TablePoint faultyError{FaultyError, 0.0f};
    int failingAttempt = 1;
    int calibrations = 0;
    TablePoint position = Home;
    bool foil = false;
    bool hold = false;
    quint64 moves = 0; // feeds the mechanical error, so repeated moves differ
    quint64 absoluteHomeMoves = 0, absoluteMoves = 0, relativeHomeMoves = 0, relativeMoves = 0, resets = 0;
    double absoluteDistance = 0, relativeDistance = 0;
    qint64 lastWhiteTransfer = 0;
    std::vector<float> whiteBase;
};

} // namespace Bench
} // namespace Kalvex
