#include "SimulatedLumeno.h"

#include "InstrumentTime.h"
#include "LumenoLog.h"
#include "ScreenProbe.h"
#include "VirtualBus.h"
#include "ombrix/LumenoToolkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kalvex {
namespace Bench {

namespace {

// Clock milliseconds the toolkit's calls take.
constexpr qint64 DarkCalibrationMs = 2000;
constexpr qint64 RefreshMeasurementMs = 1000;
constexpr qint64 MeasurementMs = 400;
// The light (cd/m²) a CRT's refresh must bring at least to be measured.
constexpr double RefreshMinimumLuminance = 20.0;
// The frequency MeasureRefreshRate reports when it succeeds.
constexpr double RefreshRateHz = 85.0;

// Compared byte-wise with memcmp over exactly four bytes; the arrays have no terminating zero and
// cannot be used as C strings.
constexpr char StandardCode[4] = {'K', 'o', 'P', 'd'};
constexpr char LightEditionCode[4] = {'H', 'o', 'z', 'e'};

// A lit office: warm white of about 30 cd/m² falls onto a loose sensor.
const std::array<double, 3> RoomLight{32.9, 30.0, 10.7};

// Keeps only the digits and takes at most the last nine, which always fit in an int:
// "AB12-3456789012" gives 456789012. A serial without digits gives an empty string, which toInt
// turns into 0.
int SerialFrom(const QString& serial)
{
    QString digits;
    for (const QChar c : serial) {
        if (c.isDigit())
            digits += c;
    }
    return digits.right(9).toInt();
}

} // namespace

const FaultTable<LumenoFault>& LumenoFaults()
{
    static const FaultTable<LumenoFault> table{
        {LumenoFault::AccessRefused, "access codes refused", "Neither access code opens it: opening answers -2.",
         "Can't open Lumeno2 \\(code -2\\)"},
        {LumenoFault::RefreshUnmeasurable, "unmeasurable refresh rate",
         "A CRT's refresh rate cannot be measured: the calibration answers -200.",
         "could not measure refresh rate"},
        {LumenoFault::DriftingSensor, "drifting sensor",
         "Its red and blue channels drift apart with every measurement after a calibration.",
         "^Emission: Fail \\(white measurement not positive"},
        {LumenoFault::DisconnectMeasuring, "disconnect during a measurement",
         "The cable comes out during the next measurement.", "The Lumeno was disconnected"},
    };
    return table;
}

// The revision decides the model: trimmed and starting with '2' means version 2, and containing
// "solo" in any case means the light edition, which expects the other access code. The digit-only
// serial serves both as the base serial text and as serialNumber.
SimulatedLumeno::SimulatedLumeno(const VirtualInstrument& instrument)
    : SimulatedInstrument(instrument.id, QString::number(SerialFrom(instrument.serial))),
      version2(instrument.revision.trimmed().startsWith(QLatin1Char('2'))),
      lightEdition(instrument.revision.contains(QLatin1String("solo"), Qt::CaseInsensitive)),
      givenFirmware(instrument.firmware),
      serialNumber(SerialFrom(instrument.serial)),
      path(QString::fromStdString(instrument.path))
{
}

QString SimulatedLumeno::FirmwareVersion() const
{
    // A firmware given by the bus wins; otherwise a fixed string per version is reported.
    if (!givenFirmware.isEmpty())
        return givenFirmware;
    return version2 ? QStringLiteral("2.03.1") : QStringLiteral("1.07");
}

void SimulatedLumeno::SetPresent(bool nowPresent, const QString& nowPath, int enumeration)
{
    {
        QMutexLocker lock(&mutex);
        // Nothing changed, so no Changed is emitted.
        if (present == nowPresent && path == nowPath && appearance == enumeration)
            return;
        // A new enumeration number counts as a fresh appearance even when the path stays the same.
        const bool again = appearance != enumeration;
        present = nowPresent;
        path = nowPath;
        appearance = enumeration;
        // lost makes later requests answer disconnected rather than not-open until the next
        // successful Open.
        if ((!present || again) && open) {
            // The toolkit's session does not survive the cable.
            open = false;
            lost = true;
        }
    }
    emit Changed();
}

void SimulatedLumeno::Place(LumenoPlacement where)
{
    // The screen needs a position, so it goes through HangOnScreen, which picks one.
    if (where == LumenoPlacement::Screen) {
        HangOnScreen();
        return;
    }
    {
        QMutexLocker lock(&mutex);
        if (placement == where)
            return;
        placement = where;
    }
    qCInfo(lcLumeno) << id << (where == LumenoPlacement::Covered ? "lies on a plan surface" : "is loose");
    emit Changed();
}

void SimulatedLumeno::HangOnScreen()
{
    HangOnScreenAt(ScreenProbe::WhereToHang(ScreenProbe::EmissionTargets()));
}

void SimulatedLumeno::HangOnScreenAt(const QPoint& global)
{
    {
        QMutexLocker lock(&mutex);
        // When HangAt reports false, the method returns without logging or signalling.
        if (!HangAt(placement, screenPosition, global))
            return;
    }
    qCInfo(lcLumeno) << id << "hangs on the screen at" << global;
    emit Changed();
}

void SimulatedLumeno::SetFault(LumenoFault fault, bool on)
{
    {
        QMutexLocker lock(&mutex);
        // As with HangAt, a false result from SwitchFault means no Changed is emitted.
        if (!SwitchFault(faults, fault, on))
            return;
    }
    emit Changed();
}

QString SimulatedLumeno::StateText() const
{
    QMutexLocker lock(&mutex);
    QString text = !present ? tr("unplugged") : open ? tr("open") : tr("closed");
    if (open) {
        text += ", " + (lcdCalibration ? tr("LCD calibration") : tr("CRT calibration"));
        if (darkCalibrated)
            text += ", " + tr("dark current calibrated");
        if (integrationTimeSet)
            text += ", " + tr("refresh rate measured");
    }
    // lastSeen is filled by LightNow, so it appears only after something has looked at the light.
    if (!lastSeen.isEmpty())
        text += ", " + tr("last saw %1").arg(lastSeen);
    return text;
}

// --- Requests ---------------------------------------------------------------

int SimulatedLumeno::Open(const char* accessCode, char* version)
{
    QMutexLocker lock(&mutex);
    // Presence is checked first, so an unplugged Lumeno answers no-device even when given a wrong
    // code.
    if (!present)
        return VRN_ERR_NO_DEVICE;
    const char* expected = lightEdition ? LightEditionCode : StandardCode;
    // A null code, a mismatch with the edition's code, or the AccessRefused fault all give
    // access-denied without touching any state.
    if (!accessCode || std::memcmp(accessCode, expected, 4) != 0 || faults.count(LumenoFault::AccessRefused))
        return VRN_ERR_ACCESS_DENIED;
    open = true;
    lost = false;
    // Every Open starts a clean session: LCD mode, no calibration selected (-1), nothing
    // calibrated and no drift count.
    lcdCalibration = true;
    selectedCalibration = -1;
    darkCalibrated = false;
    integrationTimeSet = false;
    measurementsSinceCalibration = 0;
    // The firmware text is cut to VRN_VERSION_SIZE bytes and the rest of the buffer is zeroed; a
    // null buffer is allowed.
    if (version) {
        const QByteArray text = FirmwareVersion().toLatin1().left(VRN_VERSION_SIZE);
        std::memset(version, 0, VRN_VERSION_SIZE);
        std::memcpy(version, text.constData(), size_t(text.size()));
    }
    // Released before logging and signalling, so that slots connected to Changed can call back
    // into this object.
    lock.unlock();
    qCInfo(lcLumeno) << id << "opened";
    emit Changed();
    return VRN_OK;
}

void SimulatedLumeno::Close()
{
    {
        QMutexLocker lock(&mutex);
        if (!open)
            return;
        open = false;
    }
    emit Changed();
}

// A closed Lumeno supports nothing, whatever the function.
bool SimulatedLumeno::Supports(int function) const
{
    QMutexLocker lock(&mutex);
    if (!open)
        return false;
    // The first version calibrates its dark current; the second needs none
    // but measures a CRT's refresh rate and offers the ambient-light mode.
    switch (function) {
    case VRN_FUNCTION_DARK_CURRENT: return !version2;
    case VRN_FUNCTION_REFRESH_RATE:
    case VRN_FUNCTION_VERSION_2: return version2;
    default: return false;
    }
}

// Reads lost and open without locking, so callers must already hold the mutex; lost is checked
// first so that a vanished session is reported as a disconnection.
int SimulatedLumeno::SessionProblem() const
{
    if (lost)
        return VRN_ERR_DISCONNECTED;
    return open ? VRN_OK : VRN_ERR_NOT_OPEN;
}

// Spends the clock time with the mutex released, then checks the session again, so an unplug
// during the wait turns the result into disconnected.
int SimulatedLumeno::Finish(qint64 ms)
{
    if (!InstrumentTime::Spend(ms, InstrumentTime::OnBus(id)))
        return VRN_ERR_DISCONNECTED;
    QMutexLocker lock(&mutex);
    return SessionProblem();
}

int SimulatedLumeno::SelectCalibration(bool lcd)
{
    {
        QMutexLocker lock(&mutex);
        if (const int problem = SessionProblem())
            return problem;
        // Switching between LCD and CRT mode discards an earlier refresh measurement; selecting
        // the same mode again keeps it.
        if (lcdCalibration != lcd)
            integrationTimeSet = false;
        lcdCalibration = lcd;
        // 1 for LCD and 0 for CRT; Open leaves it at -1.
        selectedCalibration = lcd ? 1 : 0;
    }
    emit Changed();
    return VRN_OK;
}

int SimulatedLumeno::CalibrateDarkCurrent()
{
    {
        QMutexLocker lock(&mutex);
        if (const int problem = SessionProblem())
            return problem;
        // Version 2 has no dark current to calibrate.
        if (version2)
            return VRN_ERR_INVALID_ARGUMENT;
    }
    // The sensor must see no light for the whole calibration.
    const double before = LightNow()[1];
    if (const int problem = Finish(DarkCalibrationMs))
        return problem;
    const double after = LightNow()[1];
    {
        QMutexLocker lock(&mutex);
        if (before > 0 || after > 0) {
            darkCalibrated = false;
            qCInfo(lcLumeno) << id << "dark calibration saw light";
            return VRN_ERR_LIGHT_ON_SENSOR;
        }
        darkCalibrated = true;
        measurementsSinceCalibration = 0;
    }
    qCInfo(lcLumeno) << id << "dark current calibrated";
    emit Changed();
    return VRN_OK;
}

int SimulatedLumeno::MeasureRefreshRate(double* frequency)
{
    {
        QMutexLocker lock(&mutex);
        if (const int problem = SessionProblem())
            return problem;
        // Only version 2 in CRT mode measures a refresh rate.
        if (!version2 || lcdCalibration)
            return VRN_ERR_INVALID_ARGUMENT;
    }
    // It counts the flicker over its whole measuring time: what the screen
    // shows at its end, not the moment a panel is still going over from
    // the colour before (the program asks right after it set white).
    if (const int problem = Finish(RefreshMeasurementMs))
        return problem;
    // Sampled after the wait, so the screen's colour at the end of the measurement counts.
    const auto light = LightNow();
    {
        QMutexLocker lock(&mutex);
        // Only a bright screen under the sensor flickers enough to count.
        if (faults.count(LumenoFault::RefreshUnmeasurable) || placement != LumenoPlacement::Screen
            || light[1] < RefreshMinimumLuminance) {
            integrationTimeSet = false;
            qCInfo(lcLumeno) << id << "finds no refresh rate; it sees" << light[1] << "cd/m²";
            return VRN_ERR_REFRESH_RATE;
        }
        integrationTimeSet = true;
        measurementsSinceCalibration = 0;
    }
    // The frequency pointer is optional.
    if (frequency)
        *frequency = RefreshRateHz;
    emit Changed();
    return VRN_OK;
}

int SimulatedLumeno::MeasureYxy(double* Yxy)
{
    // The disconnect fault acts once: erasing it means only the next measurement loses the cable.
    bool disconnect = false;
    {
        QMutexLocker lock(&mutex);
        if (const int problem = SessionProblem())
            return problem;
        // What the instrument's version needs before it can measure.
        if ((!version2 && !darkCalibrated) || (version2 && !lcdCalibration && !integrationTimeSet))
            return VRN_ERR_NOT_CALIBRATED;
        disconnect = faults.erase(LumenoFault::DisconnectMeasuring) > 0;
    }
    if (disconnect) {
        // Half a measurement's time passes before the cable comes out; the result of that wait is
        // ignored.
        Finish(MeasurementMs / 2);
        qCInfo(lcLumeno) << id << "loses its cable during a measurement";
        VirtualBus::Instance().Unplug(id);
        return VRN_ERR_DISCONNECTED;
    }
    // Unlike the refresh measurement, the light is sampled before the wait.
    std::array<double, 3> xyz = LightNow();
    if (const int problem = Finish(MeasurementMs))
        return problem;
    int drift = 0;
    {
        QMutexLocker lock(&mutex);
        // drift is the number of readings since the last dark or refresh calibration, and only
        // while DriftingSensor is on; the count grows either way.
        drift = faults.count(LumenoFault::DriftingSensor) ? measurementsSinceCalibration : 0;
        ++measurementsSinceCalibration;
        // The CRT matrix on this flat screen tilts the primaries a little.
        if (!lcdCalibration) {
            xyz[0] *= 0.97;
            xyz[2] *= 1.04;
        }
    }
    // A drifting sensor's red and blue channels part with every reading.
    xyz[0] *= std::max(0.0, 1.0 - 0.18 * drift);
    xyz[2] *= 1.0 + 0.3 * drift;
    // Y is the luminance and x, y are X and Y over the sum. For room light on a fresh LCD reading
    // the sum is 73.6, so x ≈ 0.447 and y ≈ 0.408. With no light (sum 0) both chromaticities are
    // 0.
    const double sum = xyz[0] + xyz[1] + xyz[2];
    if (Yxy) {
        Yxy[0] = xyz[1];
        Yxy[1] = sum > 0 ? xyz[0] / sum : 0.0;
        Yxy[2] = sum > 0 ? xyz[1] / sum : 0.0;
    }
    emit Changed();
    return VRN_OK;
}

// Copies the placement under the lock but looks at the screen without it, then locks again only to
// record what was seen.
std::array<double, 3> SimulatedLumeno::LightNow()
{
    LumenoPlacement where;
    QPoint at;
    {
        QMutexLocker lock(&mutex);
        where = placement;
        at = screenPosition;
    }
    std::array<double, 3> light{0.0, 0.0, 0.0};
    QString seen;
    switch (where) {
    case LumenoPlacement::Loose:
        light = RoomLight;
        seen = tr("the room");
        break;
    case LumenoPlacement::Covered: seen = tr("darkness"); break;
    case LumenoPlacement::Screen: {
        const ScreenProbe::View view = ScreenProbe::Look(at);
        // When the probe finds nothing at that point, the light stays zero, though the colour's
        // name is still recorded.
        if (view.source != ScreenProbe::Source::Nowhere)
            light = ScreenProbe::Emission(view.colour);
        seen = view.colour.name();
        qCDebug(lcLumeno) << id << "sees" << view.colour.name() << "at" << at << "in" << view.window;
        break;
    }
    }
    QMutexLocker lock(&mutex);
    lastSeen = seen;
    return light;
}

} // namespace Bench
} // namespace Kalvex
