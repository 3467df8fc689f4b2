#pragma once

#include "SimulatedInstrument.h"
#include "ombrix/UloSdk.h"

#include <QString>

#include <map>
#include <mutex>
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
    static constexpr uint32_t SpectroPresent = 1;
    static constexpr uint32_t SpectroOpen = 2;
    static constexpr uint32_t TablePresent = 4;
    static constexpr uint32_t TableOpen = 8;

    // The carriage's reach, the home corner and the white tile's centre.
    static constexpr float MinX = -160.0f, MaxX = 160.0f, MinY = 0.0f, MaxY = 400.0f;
    static constexpr TablePoint Home{-160.0f, 0.0f};
    static constexpr TablePoint WhiteTile{110.2f, 120.0f};
    // How far from the tile's centre a calibration still sees only white.
    static constexpr float WhiteTileRadius = 2.0f;
    // The white reference (the tile on the height wheel the carriage
    // calibrates on, and the Tavio measures in a white transfer): its CIELab
    // D50 lightness, clean and darkened, and the factory's white base.
    static constexpr double WhiteReferenceL = 93.5;
    static constexpr double DarkWhiteReferenceL = 45.0;
    // A calibration fails (2005) when the tile differs from the stored
    // white base by more than this.
    static constexpr double WhiteTileLimitDeltaE = 0.8;
    // The carriage's ordinary error per axis, and the error of PositionError.
    static constexpr float MechanicalError = 0.3f;
    static constexpr float FaultyError = 1.4f;
    // Millimetres per second of a move and of a scan.
    static constexpr int MoveSpeed = 120;
    static constexpr int ScanSpeed = 40;

    SimulatedGantro(const QString& id, const QString& serialNumber, const QString& path);

    QString Path() const;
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
    bool IsPowered() const;
    void MountTavio();
    void UnmountTavio();
    bool IsPresent() const;
    void SetFault(GantroFault fault, bool on);
    bool Fault(GantroFault fault) const;
    // The target at which PositionError strikes, and by how much the
    // carriage then misses it in each axis (FaultyError along x by default).
    void SetFaultyTarget(TablePoint target);
    void SetFaultyError(float dx, float dy);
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
    bool TavioSessionLost() const;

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
    std::vector<float> WhiteBase() const;
    // Back to the white base the table left the factory with.
    void RestoreFactoryWhiteBase();
    // Lightness of the stored white base and of the white reference now.
    double WhiteBaseLightness() const;
    double WhiteReferenceLightness() const;
    // How far the white reference lies from the stored white base, as the
    // table's calibration judges it (dirt included).
    double WhiteTileDeltaE() const;

    // The duration in clock milliseconds of a move over distance mm.
    static qint64 TravelMs(float distance, int speed);

protected:
    void SetFaultValue(int value, bool on) override { SetFault(GantroFault(value), on); }
    bool FaultValue(int value) const override { return Fault(GantroFault(value)); }

private:
    const QString& serialNumber = serial; // as the table's messages name it
    ULO_Result Usable(QString* error) const;
    double WhiteTileDeltaELocked() const;
    // Moves the carriage (on the clock) and counts it; the table's lock is
    // not held while it travels.
    ULO_Result Travel(TablePoint target, int speed, bool relative, QString* error);
    TablePoint Landing(TablePoint target) const;
    // Waits out a travel of ms clock milliseconds; the share of it done
    // when an unplug or a power cut ended it, else 1.
    double TravelFor(qint64 ms);
    // The table lost its cable or its mains: a travel under way stops.
    void InterruptTravel();


    mutable std::mutex mutex; //!< Guards everything below.
    QString path;
    bool present = true;
    bool powered = true;
    bool mounted = false;
    bool tableOpen = false;
    bool tavioOpen = false;
    bool tavioLost = false;
    std::map<GantroFault, bool> faults;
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
