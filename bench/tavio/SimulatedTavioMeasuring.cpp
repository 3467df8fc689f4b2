// What a simulated Tavio measures: calibrations, colour readings, the raw
// sensor and the positions along the ruler.

#include "SimulatedTavio.h"

#include "Clock.h"
#include "TavioLog.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kalvex {
namespace Bench {

namespace {

// The white of the screen it hangs on, for readings in "CIELab".
const Xyz ScreenWhite{TavioOptics::D65White.x * ScreenProbe::WhiteLuminance / 100.0, ScreenProbe::WhiteLuminance,
                      TavioOptics::D65White.z * ScreenProbe::WhiteLuminance / 100.0};

// What lies under the aperture, as the instrument measures it.
const Lab ScreenGlass{27.3, 0.4, -1.6};
const Lab RulerAluminium{72.5, -0.3, 1.2};
const Lab NothingUnder{4.1, 0.1, -0.3};
// RoomLight is the emission an instrument in hand sees. Darkness is what it sees on the tile, the
// ruler, the white reference, or a screen showing nothing.
const Xyz RoomLight{45.6, 48.0, 41.5};
const Xyz Darkness{0.004, 0.004, 0.005};

constexpr double LampDriftPerMeasurement = 0.15; // L* per measurement with a drifting lamp
// A slowly drifting lamp loses this much L* for every five minutes since the
// calibration: nothing within a block of spot measurements, plain over a
// pause of minutes. In steps, so that a run's readings do not depend on how
// fast the machine serves an accelerated clock.
constexpr double SlowLampDriftPerStep = 1.0;
// Integer division of the age by this gives whole steps. Four minutes after calibrating is still 0
// steps, and eleven minutes gives 2 steps, so 2.0 L* less.
constexpr qint64 SlowLampDriftStepMs = 5 * 60 * 1000;
// Divides the integration time in MeasuredIntegrationTime: a fresh lamp with a calibrated time of
// 100 reports 182 when weak.
constexpr double WeakLampStrength = 0.55;
// Added to every simulated ruler position, so a stroke starts and ends near 15 mm rather than at
// zero.
constexpr double RulerLeftEnd = 0.015; // metres

} // namespace

// Returns a copy of the mode's calibration only while its age on the Clock is at most
// CalibrationLifetimeS seconds. A missing entry and an expired one both give nullopt. Expired
// entries stay in the map, which is how TriggerMeasurement tells the two apart.
std::optional<SimulatedTavio::Calibration> SimulatedTavio::ValidCalibration(const QString& forMode) const
{
    const auto found = calibrations.find(forMode);
    if (found == calibrations.end() || Clock::Milliseconds() - found->second.at > CalibrationLifetimeS * 1000)
        return std::nullopt;
    return found->second;
}

// For each placement, the reflectance the instrument sees. InHand falls through to NothingUnder,
// and the white reference uses the lightness that PlaceOnWhiteReference stored.
Lab SimulatedTavio::SurfaceUnderAperture() const
{
    switch (placement) {
    case TavioPlacement::WhiteTile: return identity.whiteTile;
    case TavioPlacement::Screen: return ScreenGlass;
    case TavioPlacement::Ruler: return RulerAluminium;
    case TavioPlacement::GantroWhiteReference: return whiteReference;
    case TavioPlacement::InHand: break;
    }
    return NothingUnder;
}

// There is light only in hand, or on the screen when a view was taken and it shows some source.
// The three components of ScreenProbe::Emission become X, Y and Z.
Xyz SimulatedTavio::LightUnderAperture(const std::optional<ScreenProbe::View>& view) const
{
    switch (placement) {
    case TavioPlacement::Screen:
        if (view && view->source != ScreenProbe::Source::Nowhere) {
            const auto light = ScreenProbe::Emission(view->colour);
            return Xyz{light[0], light[1], light[2]};
        }
        break;
    case TavioPlacement::InHand: return RoomLight;
    case TavioPlacement::WhiteTile:
    case TavioPlacement::Ruler:
    case TavioPlacement::GantroWhiteReference: break;
    }
    return Darkness;
}

// Reported through option 30002: the identity's calibrated integration time, scaled by lamp ageing
// and lamp strength and rounded to an integer.
int SimulatedTavio::MeasuredIntegrationTime() const
{
    // The lamp ages with its burning time; a weak lamp needs far longer.
    const double aging = 1.0 + 0.15 * std::min(counters.lampSeconds, 600000.0) / 360000.0;
    const double strength = Fault(TavioFault::WeakLamp) ? WeakLampStrength : 1.0;
    // Example: a calibrated time of 100 with 360000 lamp seconds gives aging 1.15 and reports 115,
    // or 209 with a weak lamp. Ageing stops growing at 1.25, from 600000 lamp seconds on.
    return int(std::lround(identity.calibratedIntegrationTime * aging / strength));
}

// Draws three values from the shared noise source, one each for L*, a* and b*, all with the same
// standard deviation; each call advances that source.
Lab SimulatedTavio::Jitter(const Lab& lab, double sd)
{
    return Lab{lab.l + noise.Gaussian(sd), lab.a + noise.Gaussian(sd), lab.b + noise.Gaussian(sd)};
}

// Needs the white tile under the aperture and no OffTile fault. It may first restore the lamp,
// then spends CalibrationMs. On success it stores a jittered copy of the tile white, stamped with
// the clock time, under the mode's name, replacing any earlier calibration of that mode.
UloOutcome SimulatedTavio::Calibrate()
{
    QMutexLocker lock(&mutex);
    const UloOutcome ready = ReadyToWork(lock, QStringLiteral("Measurement mode LampDrift cannot be calibrated"));
    if (!ready.Ok())
        return ready;
    // Copied before the lock is ever released, so the calibration lands under the mode that was
    // set when it started, even if SetOption changes the mode meanwhile.
    const QString calibrating = settings.mode;
    const bool emission = settings.Emission();
    if (Fault(TavioFault::OffTile) || placement != TavioPlacement::WhiteTile)
        return UloOutcome::Failure(ULO_ERR_NOT_ON_WHITE_TILE, QStringLiteral("White tile not detected"));

    // A precision calibration checks the lamp and now and then restores its
    // standard conditions first, which takes a while.
    bool restore = false;
    // Only precision reflectance calibrations are counted. A restoration comes when a request is
    // pending, or when the count modulo LampRestorationInterval equals a phase fixed by the seed.
    // With an interval of 10 and seed 23 the phase is 3, so the 3rd, 13th and 23rd restore. A
    // pending request is cleared either way.
    if (settings.precision && !emission) {
        ++precisionCalibrations;
        const int phase = int(identity.seed % LampRestorationInterval);
        restore = restorationRequested || precisionCalibrations % LampRestorationInterval == phase;
        restorationRequested = false;
    }
    if (restore) {
        qCInfo(lcTavio) << Id() << "restoring standard lamp conditions";
        // Notify and the event handler run without the lock held, so they may call into this
        // instrument. The state may therefore have changed when the lock is taken again.
        lock.unlock();
        Notify();
        events(ULO_EVENT_LAMP_RESTORATION);
        lock.relock();
        // If the instrument goes away while the restoration time passes, the call fails as not
        // present and nothing is stored.
        if (!Spend(lock, LampRestorationMs))
            return NotPresent();
        counters.lampSeconds += LampRestorationMs / 1000.0;
    }
    // Any failure here leaves this mode's earlier calibration as it was.
    const UloOutcome worked = Work(lock, CalibrationMs);
    if (!worked.Ok())
        return worked;

    // A calibration counts as a dark measurement. The lamp burns only in reflectance modes, and
    // twice as long for a precision calibration.
    ++counters.darkCount;
    if (!emission)
        counters.lampSeconds += settings.precision ? 0.8 : 0.4;
    Calibration calibration;
    // Stamped after the work time has passed, so the lifetime counts from the end of the
    // calibration.
    calibration.at = Clock::Milliseconds();
    calibration.white = Jitter(identity.whiteTile, 0.004);
    calibrations[calibrating] = calibration;
    lock.unlock();
    Notify();
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::TriggerMeasurement()
{
    QMutexLocker lock(&mutex);
    // Logged before any check, so refused triggers are recorded too.
    overrides.triggers.push_back(Trigger{Clock::Milliseconds(), settings.mode});
    const UloOutcome ready = ReadyToWork(lock, QStringLiteral("Measurement mode LampDrift takes no measurements"));
    if (!ready.Ok())
        return ready;
    const QString measuring = settings.mode;
    if (!ValidCalibration(measuring)) {
        // The map still holding the mode means a calibration existed but has aged out.
        const bool expired = calibrations.count(measuring) != 0;
        return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CALIBRATED,
                                   expired ? QStringLiteral("Calibration of mode %1 has expired").arg(measuring)
                                           : QStringLiteral("Not calibrated in mode %1").arg(measuring));
    }
    const bool emission = settings.Emission();
    // Modes whose name ends in Scan count as scans. They announce ULO_EVENT_READY_TO_SCAN, without
    // the lock held, before the measurement time passes.
    const bool scan = measuring.endsWith(QLatin1String("Scan"));
    // What the screen shows at the moment the measurement starts.
    const std::optional<ScreenProbe::View> view = emission ? LookAtScreen(lock) : std::nullopt;
    if (scan) {
        lock.unlock();
        events(ULO_EVENT_READY_TO_SCAN);
        lock.relock();
    }
    const UloOutcome worked = Work(lock, MeasurementMs);
    if (!worked.Ok())
        return worked;

    Reading reading;
    reading.emission = emission;
    if (emission) {
        Xyz light = LightUnderAperture(view);
        // Each component gets a 0.15% proportional and a 0.005 absolute Gaussian error; a Y of 100
        // reads about 100 ± 0.15.
        const auto jitter = [this](double v) { return v * (1.0 + noise.Gaussian(0.0015)) + noise.Gaussian(0.005); };
        light = Xyz{jitter(light.x), jitter(light.y), jitter(light.z)};
        if (Fault(TavioFault::EmissionChannelSwap))
            std::swap(light.x, light.z);
        reading.xyz = light;
        ++counters.spotCount;
    } else {
        // Counts reflectance measurements on this calibration; n is 1 for the first after
        // calibrating.
        const int n = ++calibrations[measuring].measurementsSince;
        Lab lab = SurfaceUnderAperture();
        if (Fault(TavioFault::LampDrift))
            lab.l -= LampDriftPerMeasurement * n;
        if (Fault(TavioFault::SlowLampDrift))
            lab.l -= SlowLampDriftPerStep * double((Clock::Milliseconds() - calibrations[measuring].at) / SlowLampDriftStepMs);
        const double sd = Fault(TavioFault::WeakLamp) ? 0.02 : 0.008;
        lab = Jitter(lab, sd);
        // A queued exact reflectance replaces the noisy value and is kept as exactLab. TriStimulus
        // then returns it in CIELab unchanged instead of converting it back from XYZ.
        if (const auto exact = overrides.NextReflectance()) {
            lab = *exact;
            reading.exactLab = lab;
        }
        // Reflectance readings are stored as XYZ relative to D50; TriStimulus converts back with
        // the same white.
        reading.xyz = TavioOptics::FromLab(lab, TavioOptics::D50White);
        if (scan) {
            ++counters.scanCount;
            counters.lampSeconds += 1.2;
        } else {
            ++counters.spotCount;
            counters.lampSeconds += 0.4;
        }
    }
    // Only the latest reading is kept. TriStimulus and Spectrum return it until the next
    // measurement replaces it.
    lastReading = reading;
    lock.unlock();
    Notify();
    return UloOutcome::Success();
}

// Called with the lock held by TriStimulus and Spectrum. An error from CheckOpen takes precedence
// over the no-data error.
UloOutcome SimulatedTavio::CheckReading() const
{
    const UloOutcome state = CheckOpen();
    if (state.Ok() && !lastReading)
        return UloOutcome::Failure(ULO_ERR_NO_DATA_AVAILABLE, QStringLiteral("No measurement data available"));
    return state;
}

UloOutcome SimulatedTavio::TriStimulus(std::vector<float>& values) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckReading();
    if (!state.Ok())
        return state;
    const Xyz& xyz = lastReading->xyz;
    // Any colour space other than CIEXYZ is answered in CIELab.
    if (settings.colorSpace == "CIEXYZ") {
        values = {float(xyz.x), float(xyz.y), float(xyz.z)};
    } else if (const auto& exact = lastReading->exactLab) {
        values = {float(exact->l), float(exact->a), float(exact->b)};
    } else {
        // Emission readings are referred to the screen white, reflectance readings to D50.
        const Lab lab = TavioOptics::ToLab(xyz, lastReading->emission ? ScreenWhite : TavioOptics::D50White);
        values = {float(lab.l), float(lab.a), float(lab.b)};
    }
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::Spectrum(std::vector<float>& values) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckReading();
    if (!state.Ok())
        return state;
    // Derived from the stored XYZ each time it is asked for, with the conversion chosen by reading
    // type.
    values = lastReading->emission ? TavioOptics::EmissionSpectrum(lastReading->xyz)
                                   : TavioOptics::ReflectanceSpectrum(lastReading->xyz);
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::ReadyToSample(QMutexLocker<QMutex>& lock, float integrationTime)
{
    // The negated comparison also rejects NaN. Accepted times are above 0 and at most 1 second.
    if (!(integrationTime > 0.0f) || integrationTime > 1.0f)
        return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                   QStringLiteral("Integration time %1 s out of range").arg(double(integrationTime)));
    return CableCheck(lock);
}

UloOutcome SimulatedTavio::SensorSamples(float integrationTime, std::vector<int32_t>& samples)
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    const UloOutcome ready = ReadyToSample(lock, integrationTime);
    if (!ready.Ok())
        return ready;
    // Spends the integration time in whole milliseconds, at least 1: 0.0004 s still takes 1 ms.
    if (!Spend(lock, qMax<qint64>(1, std::llround(integrationTime * 1000.0))))
        return NotPresent();

    // Dark current grows with the integration time; light leaks in where
    // nothing covers the aperture.
    const double scale = integrationTime / 0.02;
    // Example: 0.04 s gives scale 2, so in hand each sample is twice its dark pattern value plus
    // 1800, plus any offset and noise.
    double ambient = 0;
    if (placement == TavioPlacement::InHand)
        ambient = 900.0 * scale;
    else if (placement == TavioPlacement::Screen)
        ambient = 140.0 * scale;
    const double offset = Fault(TavioFault::DarkOffset) ? 420.0 : 0.0;
    const double sd = Fault(TavioFault::NoisySensor) ? 26.0 : 2.4;
    samples.resize(SampleCount);
    // A fixed raw level fills every sample and wins over everything else. Otherwise the samples
    // are simulated, and a queued raw reading, if any, then replaces them whole, whatever its
    // length.
    const std::optional<int32_t> rawLevel = overrides.rawLevel;
    for (int i = 0; i < SampleCount && rawLevel; ++i)
        samples[size_t(i)] = *rawLevel;
    for (int i = 0; i < SampleCount && !rawLevel; ++i)
        samples[size_t(i)] = int32_t(std::lround(darkPattern[size_t(i)] * scale + ambient + offset + noise.Gaussian(sd)));
    if (!rawLevel) {
        if (auto reading = overrides.NextRawReading())
            samples = std::move(*reading);
    }
    // Every raw sensor read counts as a dark measurement.
    ++counters.darkCount;
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::RulerPositions(float integrationTime, std::vector<float>& positions)
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    if (!identity.HasRulerSensor())
        return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, QStringLiteral("This instrument has no positioning sensor"));
    const UloOutcome ready = ReadyToSample(lock, integrationTime);
    if (!ready.Ok())
        return ready;
    // The latest stroke not yet read. If its button is still held, the loop below waits for its
    // end.
    TavioStrokes::Stroke* stroke = strokes.LatestUnread();
    if (!stroke)
        return UloOutcome::Failure(ULO_ERR_BUTTON_NOT_PRESSED, QStringLiteral("Button not pressed"));
    // The positions are known once the button is released.
    const quint64 number = stroke->number;
    // A person gives up holding the button after a minute.
    const qint64 slack = Clock::AtLeastReal(60000, 2000);
    // Allows the stroke's own duration plus the slack before giving up.
    const qint64 deadline = Clock::Milliseconds() + stroke->durationMs + slack;
    // Waits on stateChanged, which EndStroke wakes. After each wake it fetches the latest unread
    // stroke again; if a different stroke has become the latest, the wait ends with a not-pressed
    // failure.
    while (present && stroke && !stroke->done) {
        const qint64 left = deadline - Clock::Milliseconds();
        if (left <= 0)
            return UloOutcome::Failure(ULO_ERR_USER_TIMEOUT, QStringLiteral("Button held too long"));
        Clock::Wait(stateChanged, mutex, left);
        stroke = strokes.LatestUnread();
        if (stroke && stroke->number != number)
            stroke = nullptr;
    }
    if (!present)
        return NotPresent();
    if (!stroke)
        return UloOutcome::Failure(ULO_ERR_BUTTON_NOT_PRESSED, QStringLiteral("Button not pressed"));
    // The instrument keeps the positions of its last stroke only: once
    // they are read, older strokes are gone too.
    strokes.MarkRead(stroke->number);
    // Override positions are returned as they are, even for a stroke without movement.
    if (overrides.rulerPositions) {
        positions = *overrides.rulerPositions;
        ++counters.scanCount;
        return UloOutcome::Success();
    }
    // A plain press has distance 0 and so reports no movement.
    if (stroke->distance <= 0)
        return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_MOVED, QStringLiteral("No movement along the ruler detected"));

    const double duration = stroke->durationMs / 1000.0;
    // One position per integration time, plus one at the start: a 1.5 s stroke at 0.2 s gives 8
    // positions, with phases from 0 to about 0.93.
    const int count = int(duration / integrationTime) + 1;
    positions.resize(size_t(count));
    for (int k = 0; k < count; ++k) {
        const double phase = std::min(1.0, k * double(integrationTime) / duration);
        // A triangular profile that goes out to the full distance at mid-stroke and comes back, so
        // at phase 0.5 the position is RulerLeftEnd plus the distance.
        const double out = phase < 0.5 ? 2.0 * phase : 2.0 * (1.0 - phase);
        positions[size_t(k)] = float(RulerLeftEnd + stroke->distance * out + noise.Gaussian(0.0002));
    }
    ++counters.scanCount;
    return UloOutcome::Success();
}

} // namespace Bench
} // namespace Kalvex
