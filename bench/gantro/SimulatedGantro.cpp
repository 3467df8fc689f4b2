/*
 * Simulates one Gantro table and its Tavio carriage behind the library calls: opening, moves,
 * scans, calibration, options and the white base. One mutex guards the state. Travel and MoveHome
 * take the mutex only to read the start and to store the landing, and spend the travel time in
 * TravelFor without it, so Unplug or SetPowered can cut a move short. Fault switches change the
 * outcome of moves, position reads and calibrations. Counters of moves, distances and resets are
 * read back through GetOption.
 */
#include "SimulatedGantro.h"

#include "Clock.h"
#include "GantroBench.h"
#include "InstrumentTime.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Kalvex {
namespace Bench {

namespace {

// The carriage's reach.
constexpr float MinX = -160.0f, MaxX = 160.0f, MinY = 0.0f, MaxY = 400.0f;
// How far from the tile's centre a calibration still sees only white.
constexpr float WhiteTileRadius = 2.0f;
// The white reference's lightness once darkened.
constexpr double DarkWhiteReferenceL = 45.0;
// A calibration fails (2005) when the tile differs from the stored white
// base by more than this.
constexpr double WhiteTileLimitDeltaE = 0.8;
// The carriage's ordinary error per axis.
constexpr float MechanicalError = 0.3f;
// Millimetres per second of a scan.
constexpr int ScanSpeed = 40;

constexpr int Firmware = 258; // 1.02

float Distance(TablePoint a, TablePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Near(TablePoint a, TablePoint b)
{
    // The tolerance is 0.01 mm on each axis, so PositionError only hits a target equal to the
    // faulty target, such as (150, 330) after ClearFaults.
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

bool Within(TablePoint p)
{
    // Bounds are inclusive: (160, 400) is inside, (160.1, 0) is not.
    return p.x >= MinX && p.x <= MaxX && p.y >= MinY && p.y <= MaxY;
}

// Fixed internal parameters of the table's controller: stepper currents,
// ramps, end-switch offsets and calibration constants.
const std::map<int, QString>& InternalParameters()
{
    // GetOption looks these up for numeric keys that are not served from live state.
    static const std::map<int, QString> parameters = {
        {1001, "850"},  {1002, "850"},  {1003, "400"},  {1004, "400"}, {1005, "16"},  {1006, "0"},
        {1007, "3200"}, {1008, "3200"}, {1009, "1200"}, {1010, "900"}, {1011, "12"},  {1012, "12"},
        {1013, "250"},  {1014, "1"},    {2001, "110.2"}, {2002, "120.0"}, {2003, "0.3"}, {2004, "2.0"},
        {2005, "1"},    {3000, "1"},    {3002, "4"},    {3003, "61234"}, {3100, "0"},  {3101, "240"},
        {3102, "40"},   {30002, "60871"}, {44351, "1500"}, {44352, "1"}, {44353, "0.0"}, {44354, "0.80"},
    };
    return parameters;
}

// CIELab lightness of a white base: the spectra are flat reflectors tilted
// about the middle of the range, so their mean is the luminance factor.
// The factory's white base matches the clean white reference.
double BaseLightness(const std::vector<float>& base)
{
    // An empty base is the factory one and gives the clean reference's lightness.
    if (base.empty())
        return SimulatedGantro::WhiteReferenceL;
    double sum = 0;
    for (float value : base)
        sum += value;
    const double y = sum / double(base.size());
    // This is the CIE L* formula applied to the mean reflectance. A mean of 1.0 gives 116 - 16 =
    // 100. Below 216/24389 the linear branch is used, so 0.005 gives about 4.5.
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

} // namespace

const FaultTable<GantroFault>& GantroFaults()
{
    // Each row pairs a switch with its label, its description and a regular expression.
    static const FaultTable<GantroFault> table{
        {GantroFault::ObjectOnTable, "object on the table", "Something rests on the table: moves stop half-way (2002).",
         "position not reached .* - 2002"},
        {GantroFault::TavioMisaligned, "Tavio not mounted properly",
         "The Tavio sits crooked in its carriage: moves and scans answer 2004.", "Tavio not mounted properly on Gantro"},
        {GantroFault::DirtyWhiteTile, "dirty white tile", "The table's white tile is dirty: calibrations answer 2005.",
         "Gantro white tile dirty"},
        {GantroFault::PositionError, "position error",
         "The carriage lands 1.4 mm off the target (150, 330), without an error.",
         "^Position test: Fail \\(0:-?\\d\\.\\d/"},
        {GantroFault::CalibrationFails, "calibration fails", "The next calibration misses the white tile (54).",
         "^Calibration test: Fail \\(not on white tile"},
        {GantroFault::PositionUnread, "position not read back", "Position reads answer success but fill nothing in.",
         "^Position test: Fail \\(0:-?\\d{2,}\\.\\d/"},
        {GantroFault::DarkWhiteReference, "white reference too dark",
         "The white reference has darkened to L* 45: a white transfer refuses it, calibrations against the stored "
         "white base answer 2005.",
         "White Reference is too dark"},
    };
    return table;
}

QString SimulatedGantro::StateText() const
{
    // The Tavio comes from the bench's map, not from this object's mounted flag.
    const QString tavio = GantroBench::Instance().MountedTavio(Id());
    float x = 0;
    float y = 0;
    QString ignored;
    QStringList parts;
    parts << tr("status %1").arg(ConnectionStatus());
    parts << (tavio.isEmpty() ? tr("no Tavio") : tr("carries %1").arg(tavio));
    if (!IsPowered())
        parts << tr("no mains power");
    // The position appears only while the table is usable. With PositionUnread the call succeeds
    // without writing, so (0.0, 0.0) is shown.
    if (GetPosition(&x, &y, &ignored) == ULO_OK)
        parts << tr("carriage at (%1, %2)").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
    const QString base = WhiteBase().empty() ? tr("factory white base") : tr("transferred white base");
    parts << tr("%1 L* %2").arg(base).arg(WhiteBaseLightness(), 0, 'f', 2);
    return parts.join(QStringLiteral(", "));
}

SimulatedGantro::SimulatedGantro(const QString& id, const QString& serialNumber, const QString& path, int firmwareOption)
    : SimulatedInstrument(id, serialNumber), firmware(firmwareOption > 0 ? firmwareOption : Firmware)
{
    this->path = path;
}

void SimulatedGantro::Plug(const QString& newPath)
{
    std::lock_guard<std::mutex> lock(mutex);
    present = true;
    // An empty path keeps the previous one.
    if (!newPath.isEmpty())
        path = newPath;
}

void SimulatedGantro::Unplug()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        present = false;
        // The Tavio leaves with the table, and its session with it.
        LoseTavioSession();
    }
    // A travel under way stops.
    InstrumentTime::LookAgain();
}

void SimulatedGantro::SetPowered(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        powered = on;
        // The Tavio was open through the table's controller, which is gone.
        if (!on)
            LoseTavioSession();
    }
    // This runs after the lock is released, since TravelFor's check takes this same mutex.
    if (!on)
        InstrumentTime::LookAgain();
}

void SimulatedGantro::LoseTavioSession()
{
    // Callers hold the mutex. tavioLost is set only if a session was open, and only Open, Close
    // and ResetSession clear it, which is how Scan notices a lost session.
    tavioLost = tavioLost || tavioOpen;
    tavioOpen = false;
}

double SimulatedGantro::TravelFor(qint64 ms)
{
    qint64 spent = 0;
    // Spends ms of instrument time while the table stays plugged and powered. When that check
    // fails, the part spent gives the fraction done: power lost 300 ms into 1200 ms gives 0.25. A
    // zero-length travel counts as complete.
    const bool reachable = InstrumentTime::Spend(
        ms,
        [this] {
            std::lock_guard<std::mutex> lock(mutex);
            return present && powered;
        },
        &spent);
    if (reachable || ms <= 0)
        return 1.0;
    return double(spent) / double(ms);
}

void SimulatedGantro::UnmountTavio()
{
    std::lock_guard<std::mutex> lock(mutex);
    mounted = false;
    LoseTavioSession();
}

void SimulatedGantro::SetFault(GantroFault fault, bool on)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Switching CalibrationFails either way restarts the calibration count.
    SwitchFault(faults, fault, on);
    if (fault == GantroFault::CalibrationFails)
        calibrations = 0;
}

void SimulatedGantro::SetFailingCalibration(int attempt)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The count is reset and grows before each comparison, so attempt 1 means the very next
    // calibration.
    failingAttempt = attempt;
    calibrations = 0;
}

void SimulatedGantro::ResetSession()
{
    std::lock_guard<std::mutex> lock(mutex);
    tableOpen = false;
    tavioOpen = false;
    tavioLost = false;
    foil = false;
    hold = false;
    // resets is read back through option 44426.
    ++resets;
}

ULO_Result SimulatedGantro::Open(QString* error)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!present || !powered) {
        *error = QStringLiteral("Gantro %1 is not connected").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_CONNECTED;
    }
    // A reopen counts as already open only when nothing is left to open, so a table whose Tavio
    // session was lost reopens with ULO_OK and regains the Tavio. Either way the session flags are
    // set, so a second Open still leaves the table and Tavio open.
    const bool wasOpen = tableOpen && (tavioOpen || !mounted);
    tableOpen = true;
    tavioOpen = mounted;
    tavioLost = false;
    if (wasOpen) {
        *error = QStringLiteral("Gantro %1 is already open").arg(serialNumber);
        return ULO_ERR_DEVICE_ALREADY_OPEN;
    }
    return ULO_OK;
}

void SimulatedGantro::Close()
{
    std::lock_guard<std::mutex> lock(mutex);
    tableOpen = false;
    tavioOpen = false;
    tavioLost = false;
    foil = false;
    hold = false;
}

uint32_t SimulatedGantro::ConnectionStatus() const
{
    // Without mains power the table drops TablePresent, while SpectroPresent stays as long as it
    // is plugged.
    std::lock_guard<std::mutex> lock(mutex);
    // The Tavio hangs on the table's hub: it is on the bus only with the table.
    return (present && mounted ? SpectroPresent : 0) | (tavioOpen ? SpectroOpen : 0)
           | (present && powered ? TablePresent : 0) | (tableOpen ? TableOpen : 0);
}

ULO_Result SimulatedGantro::Usable(QString* error) const
{
    // Callers hold the mutex.
    if (!present || !powered) {
        *error = QStringLiteral("Gantro %1 is not connected").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_CONNECTED;
    }
    if (!tableOpen) {
        *error = QStringLiteral("Gantro %1 is not open").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_OPEN;
    }
    return ULO_OK;
}

qint64 SimulatedGantro::TravelMs(float distance, int speed)
{
    // Rounded up: 100 mm at ScanSpeed 40 mm/s takes 2500 ms, and 1 mm takes 25 ms.
    return qint64(std::ceil(double(distance) * 1000.0 / speed));
}

// A well-adjusted carriage lands within MechanicalError of its target, a
// little differently each time; with PositionError it misses the faulty
// target along x.
TablePoint SimulatedGantro::Landing(TablePoint target) const
{
    const auto wobble = [this](quint64 salt) {
        // The wobble depends only on the move count, the axis salt and the serial's length, so it
        // is repeatable. mixed 0 gives -0.27 mm and 999 gives +0.27 mm, always inside
        // MechanicalError.
        const quint64 mixed = (moves * 2654435761u + salt * 40503u + quint64(serialNumber.size())) % 1000u;
        return (float(mixed) / 999.0f * 2.0f - 1.0f) * MechanicalError * 0.9f;
    };
    TablePoint landed{target.x + wobble(1), target.y + wobble(2)};
    // A fault landing replaces the wobble entirely with faultyError.
    if (faults.count(GantroFault::PositionError) && Near(target, faultyTarget))
        landed = {target.x + faultyError.x, target.y + faultyError.y};
    return landed;
}

ULO_Result SimulatedGantro::Travel(TablePoint target, int speed, bool relative, QString* error)
{
    TablePoint from;
    TablePoint landed;
    bool blocked = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Checks run in order: usable, target on the table, Tavio seated. A failing check leaves
        // position and every counter untouched.
        if (const ULO_Result usable = Usable(error); usable != ULO_OK)
            return usable;
        if (!Within(target)) {
            *error = QStringLiteral("Position (%1, %2) is outside the table").arg(target.x).arg(target.y);
            return ULO_ERR_ILLEGAL_POSITION;
        }
        if (mounted && faults.count(GantroFault::TavioMisaligned)) {
            *error = QStringLiteral("Carriage sensor: Tavio not seated");
            return ULO_ERR_NOT_MOUNTED_ON_TABLE;
        }
        from = position;
        blocked = faults.count(GantroFault::ObjectOnTable) != 0;
        // moves counts only travels that passed the checks, and it feeds Landing's wobble.
        ++moves;
        // An object on the table stops the carriage half-way.
        landed = blocked ? TablePoint{(from.x + target.x) / 2, (from.y + target.y) / 2} : Landing(target);
    }
    const float full = Distance(from, landed);
    // Travel time is spent without the lock. Example: a blocked travel from (0, 0) to (100, 200)
    // lands at (50, 100), about 112 mm away.
    const double done = TravelFor(TravelMs(full, speed));
    const bool stopped = done < 1.0;
    if (stopped)
        landed = {float(from.x + (landed.x - from.x) * done), float(from.y + (landed.y - from.y) * done)};
    const float distance = Distance(from, landed);

    std::lock_guard<std::mutex> lock(mutex);
    // Position and distance counters are stored even for a failed move, so later reads show where
    // the carriage stopped.
    position = landed;
    if (relative) {
        ++relativeMoves;
        relativeDistance += distance;
    } else {
        ++absoluteMoves;
        absoluteDistance += distance;
    }
    if (!present || !powered) {
        *error = QStringLiteral("Gantro %1 was disconnected during the move").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_CONNECTED;
    }
    // A stop is reported ahead of a stall, so a blocked move that was cut short reports the stop.
    if (stopped) {
        *error = QStringLiteral("Carriage stopped on its way to (%1, %2)").arg(target.x, 0, 'f', 1).arg(target.y, 0, 'f', 1);
        return ULO_ERR_POSITION_NOT_REACHED;
    }
    if (blocked) {
        *error = QStringLiteral("Carriage stalled at (%1, %2)").arg(landed.x, 0, 'f', 1).arg(landed.y, 0, 'f', 1);
        return ULO_ERR_POSITION_NOT_REACHED;
    }
    return ULO_OK;
}

ULO_Result SimulatedGantro::SetPosition(float x, float y, QString* error)
{
    return Travel({x, y}, MoveSpeed, false, error);
}

ULO_Result SimulatedGantro::GetPosition(float* x, float* y, QString* error) const
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const ULO_Result usable = Usable(error); usable != ULO_OK)
        return usable;
    if (!x || !y) {
        *error = QStringLiteral("Missing output argument");
        return ULO_ERR_INVALID_ARGUMENT;
    }
    // PositionUnread answers success without writing x and y, so the caller keeps its own values.
    if (faults.count(GantroFault::PositionUnread))
        return ULO_OK;
    *x = position.x;
    *y = position.y;
    return ULO_OK;
}

ULO_Result SimulatedGantro::MoveHome(QString* error)
{
    TablePoint from;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const ULO_Result usable = Usable(error); usable != ULO_OK)
            return usable;
        from = position;
    }
    // Home is found by the end switches: no mechanical error, no object
    // stops it (the carriage pushes back along its rails).
    const float full = Distance(from, Home);
    const double done = TravelFor(TravelMs(full, MoveSpeed));
    // This uses the same proportional stop as Travel. Home moves add to the absolute distance and
    // count in absoluteHomeMoves.
    const TablePoint landed = done < 1.0 ? TablePoint{float(from.x + (Home.x - from.x) * done),
                                                      float(from.y + (Home.y - from.y) * done)}
                                         : Home;
    std::lock_guard<std::mutex> lock(mutex);
    position = landed;
    ++absoluteHomeMoves;
    absoluteDistance += Distance(from, landed);
    if (!present || !powered) {
        *error = QStringLiteral("Gantro %1 was disconnected during the move").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_CONNECTED;
    }
    if (done < 1.0) {
        *error = QStringLiteral("Carriage stopped on its way home");
        return ULO_ERR_POSITION_NOT_REACHED;
    }
    return ULO_OK;
}

ULO_Result SimulatedGantro::Scan(TablePoint start, TablePoint end, QString* error)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // No Tavio or no table gives not connected; an end off the table gives illegal position.
        // This block holds the lock only briefly because Travel takes it itself.
        if (!mounted || !present) {
            *error = QStringLiteral("No Tavio on Gantro %1").arg(serialNumber);
            return ULO_ERR_DEVICE_NOT_CONNECTED;
        }
        if (!Within(end)) {
            *error = QStringLiteral("Position (%1, %2) is outside the table").arg(end.x).arg(end.y);
            return ULO_ERR_ILLEGAL_POSITION;
        }
    }
    // The carriage reaches start at MoveSpeed as an absolute move, then runs to end at ScanSpeed,
    // counted as a relative move.
    if (const ULO_Result code = Travel(start, MoveSpeed, false, error); code != ULO_OK)
        return code;
    const ULO_Result code = Travel(end, ScanSpeed, true, error);
    // The carriage runs on without its Tavio, but the scan is lost.
    std::lock_guard<std::mutex> lock(mutex);
    // Only a scan that otherwise succeeded becomes a lost Tavio; a failed travel keeps its own
    // code.
    if (code == ULO_OK && (!mounted || tavioLost)) {
        *error = QStringLiteral("The Tavio left Gantro %1 during the scan").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_CONNECTED;
    }
    return code;
}

ULO_Result SimulatedGantro::Calibrate(QString* error)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const ULO_Result usable = Usable(error); usable != ULO_OK)
        return usable;
    if (!mounted) {
        *error = QStringLiteral("No Tavio on Gantro %1").arg(serialNumber);
        return ULO_ERR_DEVICE_NOT_CONNECTED;
    }
    // The count grows before the check. So failingAttempt 2 lets the first calibration pass, fails
    // the second and lets later ones pass again.
    ++calibrations;
    if (faults.count(GantroFault::CalibrationFails) && calibrations == failingAttempt) {
        *error = QStringLiteral("White tile not found at attempt %1").arg(calibrations);
        return ULO_ERR_NOT_ON_WHITE_TILE;
    }
    // Example: 1.5 mm from the tile passes, while 2.5 mm gives not on white tile.
    if (Distance(position, WhiteTile) > WhiteTileRadius) {
        *error = QStringLiteral("Carriage at (%1, %2), not over the white tile")
                     .arg(position.x, 0, 'f', 1)
                     .arg(position.y, 0, 'f', 1);
        return ULO_ERR_NOT_ON_WHITE_TILE;
    }
    // The table calibrates against its stored white base: a dirty tile, a
    // darkened one or a white base measured elsewhere all show here.
    if (const double deltaE = WhiteTileDeltaELocked(); deltaE > WhiteTileLimitDeltaE) {
        *error = QStringLiteral("White tile dE %1 above %2").arg(deltaE, 0, 'f', 2).arg(WhiteTileLimitDeltaE, 0, 'f', 2);
        return ULO_ERR_TABLE_WHITE_TILE_DIRTY;
    }
    return ULO_OK;
}

bool SimulatedGantro::GetOption(const QString& key, QString& value) const
{
    std::lock_guard<std::mutex> lock(mutex);
    bool isNumber = false;
    // Named keys are served first. Numeric ones come from live state in the switch, then from the
    // fixed parameters. Anything else returns false with value untouched. No open table is needed.
    const int number = key.toInt(&isNumber);
    if (!isNumber) {
        if (key == "SerialNumber")
            value = serialNumber;
        else if (key == "DevicePath")
            value = path;
        else if (key == "EnableElectrostaticFoil")
            value = foil ? "1" : "0";
        else if (key == "HoldPosition")
            value = hold ? "1" : "0";
        else
            return false;
        return true;
    }
    switch (number) {
    case 44402: value = serialNumber; return true;
    case 44420: value = QString::number(firmware); return true;
    case 44101: value = QString::number(MoveSpeed); return true;
    case 44102: value = QString::number(ScanSpeed); return true;
    // This is 0 after RestoreFactoryWhiteBase.
    case 3001: value = QString::number(lastWhiteTransfer); return true;
    case 44423: value = QString::number(absoluteHomeMoves); return true;
    case 44424: value = QString::number(absoluteMoves); return true;
    // Distances are reported as whole millimetres.
    case 44425: value = QString::number(qRound64(absoluteDistance)); return true;
    case 44426: value = QString::number(resets); return true;
    case 44427: value = QString::number(relativeHomeMoves); return true;
    case 44428: value = QString::number(relativeMoves); return true;
    case 44429: value = QString::number(qRound64(relativeDistance)); return true;
    case 44355: value = QString::number(WhiteTileDeltaELocked(), 'f', 2); return true;
    default: break;
    }
    const auto& parameters = InternalParameters();
    const auto found = parameters.find(number);
    if (found == parameters.end())
        return false;
    value = found->second;
    return true;
}

ULO_Result SimulatedGantro::SetOption(const QString& key, const QString& value, QString* error)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const ULO_Result usable = Usable(error); usable != ULO_OK)
        return usable;
    // The value is checked before the key, so an unknown key with value 2 reports the value.
    if (value != "0" && value != "1") {
        *error = QStringLiteral("Value '%1' of table option '%2' is neither 0 nor 1").arg(value, key);
        return ULO_ERR_INVALID_ARGUMENT;
    }
    if (key == "EnableElectrostaticFoil")
        foil = value == "1";
    else if (key == "HoldPosition")
        hold = value == "1";
    else {
        *error = QStringLiteral("Unknown table option '%1'").arg(key);
        return ULO_ERR_INVALID_ARGUMENT;
    }
    return ULO_OK;
}

ULO_Result SimulatedGantro::StoreWhiteBase(const std::vector<float>& values, qint64 secondsSince1970,
                                           QString* error)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const ULO_Result usable = Usable(error); usable != ULO_OK)
        return usable;
    // The table must be open. Any spectrum is stored, and an empty one reads back as the factory
    // base.
    whiteBase = values;
    lastWhiteTransfer = secondsSince1970;
    return ULO_OK;
}

void SimulatedGantro::RestoreFactoryWhiteBase()
{
    // Needs no open table.
    std::lock_guard<std::mutex> lock(mutex);
    whiteBase.clear();
    lastWhiteTransfer = 0;
}

double SimulatedGantro::WhiteBaseLightness() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return BaseLightness(whiteBase);
}

double SimulatedGantro::WhiteReferenceLightness() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return faults.count(GantroFault::DarkWhiteReference) ? DarkWhiteReferenceL : WhiteReferenceL;
}

double SimulatedGantro::WhiteTileDeltaELocked() const
{
    // A dirty tile reports 1.35, above the 0.8 limit, whatever the base.
    if (faults.count(GantroFault::DirtyWhiteTile))
        return 1.35;
    // With no faults and the factory base the difference is 0, so 0.12 is returned, well under
    // 0.8.
    const double reference = faults.count(GantroFault::DarkWhiteReference) ? DarkWhiteReferenceL : WhiteReferenceL;
    // Even a fresh white base leaves a trace of difference.
    return std::max(0.12, std::abs(reference - BaseLightness(whiteBase)));
}

} // namespace Bench
} // namespace Kalvex
