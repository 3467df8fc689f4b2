#include "SimulatedDialto.h"

#include "DialtoBenchLog.h"

#include <QCryptographicHash>

#include <cmath>

namespace Kalvex {
namespace Bench {

namespace {

// The white tile in the dial, D50/2°.
constexpr double kTileLab[3] = {94.62, -0.71, 2.35};
// Lightness of what the aperture sees elsewhere.
constexpr double kNothingUnderL = 2.1;
// Reflectance L seen through the screen's glass when the dial is down on a screen.
constexpr double kScreenGlassL = 24.0;
// Reflectance L when the dial is neither down nor on the calibration position.
constexpr double kDialClosedL = 1.0;

// Base level that every raw pixel value sits on, lit or dark.
constexpr double kDarkLevel = 1000.0;
// Standard deviations of raw pixel noise, normal and under NoisySensor; a lit scan multiplies them
// by 8.
constexpr double kDarkNoise = 0.75, kNoisyDarkNoise = 3.0;
constexpr double kChannelLevel = 480.0;
// Level of the two raw channel values in slots 2 and 3 of a scan.
constexpr double kChannelNoise = 2.0, kNoisyChannelNoise = 9.0;
// Spot measurement noise: added directly to Lab values, and divided by 100 as a relative factor
// for emission and ambient values.
constexpr double kSpotNoise = 0.015, kNoisySpotNoise = 0.25;
// Peak lit signal at a full exposure of 6000 ticks.
constexpr double kLitLevel = 18000.0;
// The lamp warms while it is lit: reading units per lit scan.
constexpr double kLampWarmingPerScan = 1.25;
// The lamp reading that each lit RawScans call restarts from.
constexpr double kLampStart = 1850.0;

// Scanning reflectance counts as reflectance, so it gets Lab values and a sample count.
bool IsReflectance(const QString& mode)
{
    return mode == "SingleReflectance" || mode == "ScanningReflectance";
}

} // namespace

// Each row pairs a fault with its name, its description and one or more patterns; the
// function-local static is built once, on first call, and then shared.
const FaultTable<DialtoFault>& DialtoFaults()
{
    static const FaultTable<DialtoFault> table{
        {DialtoFault::NoisySensor, "noisy sensor", "Raw readings and spot measurements scatter.", "^Check electronic noise: Fail"},
        {DialtoFault::LedOutOfRange, "LED data out of range",
         "The measured LED temperature and the duty cycle lie beyond their ranges.", "^Instrument Data: Fail"},
        {DialtoFault::OtherChip, "another chip",
         "Another chip answers the raw service calls than the one the instrument reports.",
         "^Dark measurement: Fail \\(Size: ", "another chip answers"},
        {DialtoFault::ShortScan, "short scan", "A counted scan delivers one sample too few.", "scan: Fail \\(Samples: "},
        {DialtoFault::StuckButton, "stuck button", "The button reports held down and sends no events.", "initial down: button pressed"},
        {DialtoFault::WrongDial, "wrong dial position", "The dial reports the position after the real one.",
         "^substrate position: Fail \\(Wrong position: calibration position\\)"},
        {DialtoFault::Disconnect, "disconnect during the next step",
         "The cable comes out at the next wait, calibration or measurement.", "device not connected"},
    };
    return table;
}

// The noise generator is seeded from the serial's hash, so each instrument has a sequence of its
// own.
SimulatedDialto::SimulatedDialto(const QString& benchId, const QString& serialNumber, bool isWhite, EventSink eventSink,
                                 const QString& givenFirmware)
    : SimulatedInstrument(benchId, serialNumber), white(isWhite), givenFirmware(givenFirmware),
      sink(std::move(eventSink)),
      random(uint32_t(qHash(serialNumber)))
{
}

SimulatedDialto::~SimulatedDialto() = default;

// An out-of-range value falls through the switch and yields an empty string.
QString SimulatedDialto::PositionName(DialPosition position)
{
    switch (position) {
    case DialPosition::Substrate: return "down";
    case DialPosition::Calibration: return "calibration";
    case DialPosition::Projector: return "projector";
    case DialPosition::Ambient: return "ambient";
    }
    return QString();
}

// Accepts either the name or the position's number as text, so both "ambient" and "3" give
// Ambient; *position is left untouched on failure.
bool SimulatedDialto::PositionFromName(const QString& name, DialPosition* position)
{
    for (int p = 0; p < 4; ++p) {
        if (PositionName(DialPosition(p)) == name || QString::number(p) == name) {
            *position = DialPosition(p);
            return true;
        }
    }
    return false;
}

// places[] is indexed in enum order (InHand, WhiteTile, Screen), so a new placement needs a new
// entry here.
QString SimulatedDialto::StateText() const
{
    QMutexLocker lock(&mutex);
    const char* places[] = {"in the hand", "on the white tile", "on the screen"};
    QStringList faultNames;
    for (DialtoFault fault : faults)
        faultNames << DialtoFaults().Name(fault);
    return QString("%1 (%2, %3 edition): dial %4, button %5, %6%7")
        .arg(id, serial, white ? "white" : "black", PositionName(dial), down ? "held" : "up", places[int(placement)],
             faultNames.isEmpty() ? QString() : "; faults: " + faultNames.join(", "));
}

// Called without the lock held: the sink runs on the caller's thread and may read the instrument
// again.
void SimulatedDialto::Emit(int event)
{
    if (sink)
        sink(event);
    emit Changed();
}

// A repeated Hold while already down does nothing and sends no second event.
void SimulatedDialto::Hold()
{
    {
        QMutexLocker lock(&mutex);
        if (down)
            return;
        down = true;
        // Remembered until ButtonState reads it, so a click between two queries is not lost.
        pressedSinceQuery = true;
        // The state still changes under StuckButton; only the event is suppressed.
        if (faults.count(DialtoFault::StuckButton))
            return;
    }
    qCDebug(lcDialtoBench) << id << "button down";
    Emit(DIALTO_EVENT_BUTTON);
}

void SimulatedDialto::Release()
{
    {
        QMutexLocker lock(&mutex);
        if (!down)
            return;
        down = false;
        if (faults.count(DialtoFault::StuckButton))
            return;
    }
    qCDebug(lcDialtoBench) << id << "button up";
    Emit(DIALTO_EVENT_BUTTON);
}

void SimulatedDialto::Click()
{
    Hold();
    Release();
}

// Moves one position per step and emits one dial event per step. For example, Calibration (1) to
// Ambient (3) passes 2 and then 3, giving two events. The lock is dropped before each Emit.
void SimulatedDialto::TurnTo(DialPosition position)
{
    for (;;) {
        {
            QMutexLocker lock(&mutex);
            if (dial == position)
                return;
            dial = DialPosition(int(dial) + (int(position) > int(dial) ? 1 : -1));
        }
        qCDebug(lcDialtoBench) << id << "dial at" << PositionName(Dial());
        Emit(DIALTO_EVENT_DIAL);
    }
}

void SimulatedDialto::Place(DialtoPlacement where)
{
    {
        QMutexLocker lock(&mutex);
        placement = where;
    }
    emit Changed();
}

void SimulatedDialto::HangOnScreen(const QPoint& global)
{
    {
        QMutexLocker lock(&mutex);
        placement = DialtoPlacement::Screen;
        screenPosition = global;
    }
    qCDebug(lcDialtoBench) << id << "hangs on the screen at" << global;
    emit Changed();
}

void SimulatedDialto::SetFault(DialtoFault fault, bool on)
{
    {
        QMutexLocker lock(&mutex);
        SwitchFault(faults, fault, on);
    }
    emit Changed();
}

// erase returns the number removed, so the fault fires at most once per SetFault.
bool SimulatedDialto::TakeDisconnect()
{
    {
        QMutexLocker lock(&mutex);
        if (!faults.erase(DialtoFault::Disconnect))
            return false;
    }
    emit Changed();
    return true;
}

// Formats the first byte, a dash, then the remaining seven, each as two lowercase hex digits.
QString SimulatedDialto::ChipText() const
{
    const auto bytes = ChipBytes(false);
    QString text = QString::asprintf("%02x-", unsigned(bytes[0]));
    for (int i = 1; i < 8; ++i)
        text += QString::asprintf("%02x", unsigned(bytes[size_t(i)]));
    return text;
}

// Takes the first 8 bytes of a SHA-1 digest. Under OtherChip, only the raw channel hashes with a
// different prefix, so the two answers disagree.
std::array<uint8_t, 8> SimulatedDialto::ChipBytes(bool rawChannel) const
{
    const bool other = rawChannel && HasFault(DialtoFault::OtherChip);
    const QByteArray digest =
        QCryptographicHash::hash((other ? "other:" : "chip:") + serial.toUtf8(), QCryptographicHash::Sha1);
    std::array<uint8_t, 8> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[size_t(i)] = uint8_t(digest[i]);
    return bytes;
}

// Test overrides win over every built-in answer; an unknown key yields an empty QString.
QString SimulatedDialto::Option(const QString& key) const
{
    {
        QMutexLocker lock(&mutex);
        const auto found = overrides.find(key);
        if (found != overrides.end())
            return found->second;
    }
    // HasFault takes the mutex itself, so it is called only after the override lookup's lock scope
    // has closed.
    const bool ledFault = HasFault(DialtoFault::LedOutOfRange);
    if (key == "SerialNumber")
        return serial;
    if (key == "ChipId")
        return ChipText();
    if (key == "TickDuration")
        return "2.5";
    if (key == "MinimalIntegrationTickCount")
        return "1200";
    if (key == "AvailableMeasurementModes")
        return white ? "SingleReflectance;SingleEmission;SingleAmbientLight;ScanningReflectance"
                     : "SingleEmission;SingleAmbientLight";
    if (key == "LEDTemperatureRange")
        return "1";
    if (key == "MeasuredLEDTemperature")
        return ledFault ? "3950" : "2140";
    if (key == "DutyCycle")
        return ledFault ? "33" : "17";
    if (key == "ADFeedback")
        return "3612";
    if (key == "Supplier")
        return "Ombrix";
    if (key == "VersionString")
        return givenFirmware.isEmpty() ? (white ? "2.14.3 W" : "2.14.3 B") : givenFirmware;
    if (key == "Version")
        return "7";
    if (key == "ProductionNumber")
        return "P-" + serial;
    if (key == "CalibrationIntegrationTime")
        return "11.25";
    if (key == "IntegrationTime")
        return "12.5";
    return QString();
}

// WrongDial reports the next position, wrapping: Ambient (3) becomes (3 + 1) % 4 = 0, the
// substrate code.
int SimulatedDialto::DialCode() const
{
    QMutexLocker lock(&mutex);
    int position = int(dial);
    if (faults.count(DialtoFault::WrongDial))
        position = (position + 1) % 4;
    return DIALTO_POSITION_SUBSTRATE + position;
}

// StuckButton answers pressed without consuming the remembered press. Otherwise every query clears
// it, whether or not it is returned.
int SimulatedDialto::ButtonState(bool advanced)
{
    QMutexLocker lock(&mutex);
    if (faults.count(DialtoFault::StuckButton))
        return DIALTO_BUTTON_PRESSED;
    const bool pressed = pressedSinceQuery;
    pressedSinceQuery = false;
    if (down)
        return DIALTO_BUTTON_PRESSED;
    if (pressed)
        // Without the advanced mode a press between two queries still
        // reads as pressed, so that no click is lost.
        return advanced ? DIALTO_BUTTON_WAS_PRESSED : DIALTO_BUTTON_PRESSED;
    return DIALTO_BUTTON_NOT_PRESSED;
}

double SimulatedDialto::Noise(double sigma)
{
    std::normal_distribution<double> distribution(0.0, sigma);
    return distribution(random);
}

// Holds the lock for the whole check, so the dial cannot move between the test and the insert.
int SimulatedDialto::Calibrate(const QString& mode, QString* error)
{
    QMutexLocker lock(&mutex);
    if (mode.isEmpty()) {
        *error = "no measurement mode set";
        return DIALTO_ERR_NO_MEASUREMODE;
    }
    // Every calibration looks at the tile in the dial.
    if (dial != DialPosition::Calibration) {
        *error = "the dial is not on the calibration position";
        return DIALTO_ERR_NO_SUBSTRATE_WHITE;
    }
    // A scanning reflectance calibration is recorded as the single reflectance one, so the two
    // modes share a calibration.
    calibrated.insert(mode == "ScanningReflectance" ? QString("SingleReflectance") : mode);
    return DIALTO_OK;
}

int SimulatedDialto::Measure(const QString& mode, bool ignorePosition, int countedScans,
                             std::array<float, 3>* values, int* samples, QString* error)
{
    QMutexLocker lock(&mutex);
    if (mode.isEmpty()) {
        *error = "no measurement mode set";
        return DIALTO_ERR_NO_MEASUREMODE;
    }
    const QString calibration = mode == "ScanningReflectance" ? QString("SingleReflectance") : mode;
    if (!calibrated.count(calibration)) {
        *error = "device not calibrated for " + mode;
        return DIALTO_ERR_NOT_CALIBRATED;
    }
    // Ambient light wants the ambient position; every other mode wants the dial down on the
    // substrate.
    const bool wanted = mode == "SingleAmbientLight" ? dial == DialPosition::Ambient : dial == DialPosition::Substrate;
    if (!ignorePosition && !wanted) {
        *error = "wrong sensor position: " + PositionName(dial);
        return DIALTO_ERR_WRONG_SENSOR_POSITION;
    }
    const double spot = faults.count(DialtoFault::NoisySensor) ? kNoisySpotNoise : kSpotNoise;
    if (IsReflectance(mode)) {
        double lab[3] = {kDialClosedL, 0.0, 0.0};
        // The tile is seen either through the dial's own calibration position or when the dial is
        // down on the white tile.
        if (dial == DialPosition::Calibration || (dial == DialPosition::Substrate && placement == DialtoPlacement::WhiteTile)) {
            std::copy(std::begin(kTileLab), std::end(kTileLab), lab);
        } else if (dial == DialPosition::Substrate) {
            lab[0] = placement == DialtoPlacement::Screen ? kScreenGlassL : kNothingUnderL;
        }
        // Each Lab component gets its own additive noise.
        for (int i = 0; i < 3; ++i)
            (*values)[size_t(i)] = float(lab[i] + Noise(spot));
        *samples = mode == "ScanningReflectance"
                       ? qMax(0, countedScans - (faults.count(DialtoFault::ShortScan) ? 1 : 0))
                       : 1;
        return DIALTO_OK;
    }

    // Near-zero default light for every case the branches below do not match.
    std::array<double, 3> light{0.02, 0.02, 0.03};
    if (mode == "SingleEmission" && dial == DialPosition::Substrate && placement == DialtoPlacement::Screen) {
        // screenPosition is copied under the lock, because the lock is released for the probe and
        // the position may change meanwhile.
        const QPoint at = screenPosition;
        // The lock is not held across ScreenProbe::Look, so other callers are not blocked while
        // the screen is probed.
        lock.unlock();
        const ScreenProbe::View view = ScreenProbe::Look(at);
        lock.relock();
        qCDebug(lcDialtoBench) << id << "sees" << view.colour.name() << "at" << at << "in" << view.window;
        // A probe that finds nothing leaves the near-zero default light.
        if (view.source != ScreenProbe::Source::Nowhere)
            light = ScreenProbe::Emission(view.colour);
    } else if (mode == "SingleAmbientLight" && dial == DialPosition::Ambient) {
        light = {96.4, 100.0, 82.5};
    }
    // The noise here is relative, so a value of 100 with spot 0.015 scatters by about 0.015.
    for (int i = 0; i < 3; ++i)
        (*values)[size_t(i)] = float(light[size_t(i)] * (1.0 + Noise(spot / 100.0)));
    *samples = 1;
    return DIALTO_OK;
}

int SimulatedDialto::RawScans(bool lit, int32_t ticks, int asked, int32_t* delivered, int32_t** buffers,
                              QString* error)
{
    QMutexLocker lock(&mutex);
    // Zero or negative ticks or counts, or a null buffer array, are rejected before anything is
    // written.
    if (ticks <= 0 || asked <= 0 || !buffers) {
        *error = "invalid raw scan request";
        return DIALTO_ERR_INVALID_ARGUMENT;
    }
    const bool noisy = faults.count(DialtoFault::NoisySensor) != 0;
    // The exposure scales the lit signal: 4000 ticks gives 0.667, so the peak at pixel 70 is about
    // 18000 × 0.667 = 12000 above the dark level.
    const double exposure = double(ticks) / 6000.0;
    // A lit call restarts the lamp reading; a dark call keeps whatever the last lit call left.
    if (lit)
        lampTemperature = kLampStart;
    for (int s = 0; s < asked; ++s) {
        // Each buffer must hold DIALTO_RAW_SCAN_VALUES values, since all of them are zeroed.
        int32_t* scan = buffers[s];
        for (int v = 0; v < DIALTO_RAW_SCAN_VALUES; ++v)
            scan[v] = 0;
        scan[2] = int32_t(std::lround(kChannelLevel + Noise(noisy ? kNoisyChannelNoise : kChannelNoise)));
        // The second channel sits 12 above the first.
        scan[3] = int32_t(std::lround(kChannelLevel + 12 + Noise(noisy ? kNoisyChannelNoise : kChannelNoise)));
        for (int p = 6; p < 134; ++p) {
            // A smooth lamp spectrum over the dark level, peaking mid-range.
            const double shape = std::exp(-std::pow((p - 70) / 45.0, 2));
            const double signal = lit ? kLitLevel * shape * exposure : 0.0;
            const double noise = noisy ? kNoisyDarkNoise : kDarkNoise;
            // Adds a small repeating offset, p % 7, across the pixels on top of the dark level.
            scan[p] = int32_t(std::lround(kDarkLevel + (p % 7) + signal + Noise(lit ? noise * 8 : noise)));
        }
        if (lit)
            lampTemperature += kLampWarmingPerScan;
        // Recorded after warming, so two lit scans read about 1851.25 and 1852.5 plus noise.
        scan[136] = int32_t(std::lround(lampTemperature + Noise(1.0)));
    }
    *delivered = asked;
    return DIALTO_OK;
}

} // namespace Bench
} // namespace Kalvex
