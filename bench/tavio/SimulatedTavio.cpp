#include "SimulatedTavio.h"

#include "BenchScheduler.h"
#include "Clock.h"
#include "InstrumentTime.h"
#include "GantroBench.h"
#include "TavioLog.h"
#include "TavioMemoryImage.h"
#include "VirtualBus.h"

#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kalvex {
namespace Bench {

namespace {

const QString EmissionMode = QStringLiteral("EmissionSpot");
const QString LampDriftMode = QStringLiteral("LampDrift");

// The white of the screen it hangs on, for readings in "CIELab".
const Xyz ScreenWhite{TavioOptics::D65White.x * ScreenProbe::WhiteLuminance / 100.0, ScreenProbe::WhiteLuminance,
                      TavioOptics::D65White.z * ScreenProbe::WhiteLuminance / 100.0};

// What lies under the aperture, as the instrument measures it.
const Lab ScreenGlass{27.3, 0.4, -1.6};
const Lab RulerAluminium{72.5, -0.3, 1.2};
const Lab NothingUnder{4.1, 0.1, -0.3};
const Xyz RoomLight{45.6, 48.0, 41.5};
const Xyz Darkness{0.004, 0.004, 0.005};

constexpr double LampDriftPerMeasurement = 0.15; // L* per measurement with a drifting lamp
// A slowly drifting lamp loses this much L* for every five minutes since the
// calibration: nothing within a block of spot measurements, plain over a
// pause of minutes. In steps, so that a run's readings do not depend on how
// fast the machine serves an accelerated clock.
constexpr double SlowLampDriftPerStep = 1.0;
constexpr qint64 SlowLampDriftStepMs = 5 * 60 * 1000;
constexpr double WeakLampStrength = 0.55;
constexpr double RulerLeftEnd = 0.015; // metres
constexpr qint64 DisconnectReactionMs = 500;

bool IsOneOf(const QString& value, std::initializer_list<const char*> allowed)
{
    return std::any_of(allowed.begin(), allowed.end(), [&value](const char* a) { return value == QLatin1String(a); });
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

SimulatedTavio::SimulatedTavio(TavioIdentity identity, std::function<void(uint32_t)> events, BenchScheduler& scheduler)
    : SimulatedInstrument(identity.benchId, QString::number(identity.serialNumber)),
      identity(std::move(identity)),
      events(std::move(events)),
      scheduler(scheduler),
      spotCount(this->identity.spotCount),
      scanCount(this->identity.scanCount),
      darkCount(this->identity.darkCount),
      lampSeconds(this->identity.lampSeconds)
{
    SeededNoise pattern(this->identity.seed ^ 0xDA4CDA4Cull);
    for (int i = 0; i < SampleCount; ++i)
        darkPattern.push_back(30.0 + pattern.Gaussian(6.0));
    ResetSession();
}

SimulatedTavio::~SimulatedTavio() = default;

// --- Presence ---------------------------------------------------------------

bool SimulatedTavio::IsPresent() const
{
    QMutexLocker lock(&mutex);
    return present;
}

std::string SimulatedTavio::Path() const
{
    QMutexLocker lock(&mutex);
    return path;
}

QString SimulatedTavio::Table() const
{
    QMutexLocker lock(&mutex);
    return table;
}

void SimulatedTavio::SetPresence(bool nowPresent, const std::string& nowPath, const QString& nowTable)
{
    {
        QMutexLocker lock(&mutex);
        if (present && !nowPresent) {
            // The session ends with the cable; a slide under way is lost.
            // Its handle answers as disconnected until it is opened again.
            lost = lost || open;
            open = false;
            strokes.clear();
        }
        present = nowPresent;
        path = nowPath;
        table = nowTable;
        stateChanged.wakeAll();
    }
    Notify();
}

// --- The person -------------------------------------------------------------

void SimulatedTavio::Place(TavioPlacement where)
{
    if (where == TavioPlacement::Screen) {
        HangOnScreen(ScreenProbe::WhereToHang(ScreenTargets()));
        return;
    }
    if (where == TavioPlacement::GantroWhiteReference) {
        PlaceOnWhiteReference();
        return;
    }
    {
        QMutexLocker lock(&mutex);
        if (placement == where)
            return;
        placement = where;
        frozenView.reset();
    }
    qCDebug(lcTavio) << Id() << "placed" << int(where);
    Notify();
}

void SimulatedTavio::PlaceOnWhiteReference()
{
    // Read before the instrument's lock is taken: the table has its own.
    const auto table = GantroBench::Instance().TableBeside(Id());
    if (!table) {
        Place(TavioPlacement::InHand);
        return;
    }
    const Lab surface{table->WhiteReferenceLightness(), -0.6, 2.1};
    {
        QMutexLocker lock(&mutex);
        placement = TavioPlacement::GantroWhiteReference;
        whiteReference = surface;
        frozenView.reset();
    }
    qCDebug(lcTavio) << Id() << "placed on the white reference of" << table->Id() << "L*" << surface.l;
    Notify();
}

void SimulatedTavio::HangOnScreen(const QPoint& global)
{
    {
        QMutexLocker lock(&mutex);
        if (placement == TavioPlacement::Screen && screenPosition == global)
            return;
        placement = TavioPlacement::Screen;
        screenPosition = global;
        frozenView.reset();
    }
    qCDebug(lcTavio) << Id() << "hangs on the screen at" << global;
    Notify();
}

QPoint SimulatedTavio::ScreenPosition() const
{
    QMutexLocker lock(&mutex);
    return screenPosition;
}

const QStringList& SimulatedTavio::ScreenTargets()
{
    static const QStringList targets{QStringLiteral("TavioEmissionMeasureTarget.png")};
    return targets;
}

TavioPlacement SimulatedTavio::Placement() const
{
    QMutexLocker lock(&mutex);
    return placement;
}

void SimulatedTavio::PressButton()
{
    StartStroke(0, ButtonPressMs);
}

void SimulatedTavio::PressButtonAt(qint64 clockMs)
{
    std::weak_ptr<SimulatedTavio> self = weak_from_this();
    scheduler.Schedule(qMax<qint64>(0, clockMs - Clock::Milliseconds()), [self] {
        if (auto tavio = self.lock())
            tavio->PressButton();
    });
}

void SimulatedTavio::SlideAlongRuler(double metres, qint64 durationMs)
{
    metres = std::clamp(metres, 0.0, 2.0);
    if (durationMs < 0)
        durationMs = qMax<qint64>(ButtonPressMs, std::llround(2.0 * metres / SlideSpeed * 1000.0));
    {
        QMutexLocker lock(&mutex);
        placement = TavioPlacement::Ruler;
    }
    StartStroke(metres, qMax<qint64>(1, durationMs));
}

bool SimulatedTavio::ButtonHeld() const
{
    QMutexLocker lock(&mutex);
    return std::any_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return !s.done; });
}

void SimulatedTavio::StartStroke(double distance, qint64 durationMs)
{
    quint64 number = 0;
    bool listening = false;
    {
        QMutexLocker lock(&mutex);
        if (!present)
            return;
        if (std::any_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return !s.done; })) {
            qCInfo(lcTavio) << Id() << "button is already held; press ignored";
            return;
        }
        number = ++strokeNumber;
        strokes.push_back(Stroke{number, distance, durationMs, false, false});
        if (strokes.size() > 4)
            strokes.erase(strokes.begin());
        listening = open;
    }
    qCDebug(lcTavio) << Id() << "button pressed, travel" << distance << "m in" << durationMs << "ms";
    if (listening)
        events(ULO_EVENT_BUTTON_PRESSED);
    std::weak_ptr<SimulatedTavio> self = weak_from_this();
    scheduler.Schedule(durationMs, [self, number] {
        if (auto tavio = self.lock())
            tavio->EndStroke(number);
    });
    Notify();
}

void SimulatedTavio::EndStroke(quint64 number)
{
    {
        QMutexLocker lock(&mutex);
        for (Stroke& stroke : strokes) {
            if (stroke.number == number)
                stroke.done = true;
        }
        stateChanged.wakeAll();
    }
    Notify();
}

bool SimulatedTavio::Unplug()
{
    return VirtualBus::Instance().Unplug(Id());
}

bool SimulatedTavio::Plug()
{
    return VirtualBus::Instance().Plug(Id());
}

// --- Faults -----------------------------------------------------------------

const FaultTable<TavioFault>& TavioFaults()
{
    static const FaultTable<TavioFault> table{
        {TavioFault::InUse, "in use", "Another program holds the instrument: opening answers 51."},
        {TavioFault::Corrupted, "corrupted", "Its stored data is damaged: opening answers 71."},
        {TavioFault::OffTile, "off the tile", "It does not find its white tile: calibrations answer 54."},
        {TavioFault::UsbPower, "USB power",
         "The USB port cannot power the lamp: reflectance calibrations and measurements answer 53."},
        {TavioFault::DarkOffset, "dark offset", "Raw readings sit far above the dark level."},
        {TavioFault::NoisySensor, "noisy sensor", "Raw readings scatter pixel by pixel."},
        {TavioFault::WeakLamp, "weak lamp", "The lamp needs a much longer integration time."},
        {TavioFault::LampDrift, "lamp drift", "Every measurement after a calibration is darker than the one before."},
        {TavioFault::SlowLampDrift, "slow lamp drift",
         "The lamp darkens slowly, by 1 L* every five minutes after a calibration."},
        {TavioFault::EmissionChannelSwap, "emission channel swap", "Emission readings have X and Z exchanged."},
        {TavioFault::FrozenScreen, "frozen screen",
         "The screen under it keeps showing what it showed when it was hung there."},
        {TavioFault::DisconnectNextStep, "disconnect during the next step",
         "The cable comes out during the next measurement, opening or button wait."},
    };
    return table;
}

void SimulatedTavio::SetFault(TavioFault fault, bool on)
{
    {
        QMutexLocker lock(&mutex);
        if (Fault(fault) == on)
            return;
        if (on)
            faults.insert(fault);
        else
            faults.erase(fault);
        frozenView.reset();
        // Switching the damage on or off replaces what a restore wrote.
        if (fault == TavioFault::Corrupted)
            storedImage.reset();
    }
    qCInfo(lcTavio).noquote() << Id() << "fault" << FaultName(fault) << (on ? "on" : "off");
    Notify();
}

bool SimulatedTavio::HasFault(TavioFault fault) const
{
    QMutexLocker lock(&mutex);
    return Fault(fault);
}

void SimulatedTavio::ScheduleLampRestoration()
{
    {
        QMutexLocker lock(&mutex);
        restorationRequested = true;
    }
    Notify();
}

bool SimulatedTavio::LampRestorationDue() const
{
    QMutexLocker lock(&mutex);
    return restorationRequested;
}

// --- What it shows ----------------------------------------------------------

bool SimulatedTavio::IsOpen() const
{
    QMutexLocker lock(&mutex);
    return open;
}

QString SimulatedTavio::MeasurementMode() const
{
    QMutexLocker lock(&mutex);
    return mode;
}

QString SimulatedTavio::StateText() const
{
    static const char* const places[] = {"in the hand", "on the white tile", "on the screen", "on the ruler",
                                         "on the Gantro's white reference"};
    QMutexLocker lock(&mutex);
    QStringList parts;
    // Its type and serial number head its row in the panel.
    parts << QStringLiteral("revision %1").arg(QChar(identity.revision));
    parts << (!present ? QStringLiteral("not connected") : open ? QStringLiteral("open") : QStringLiteral("closed"));
    if (!mode.isEmpty())
        parts << QStringLiteral("mode %1").arg(mode);
    parts << QString::fromLatin1(table.isEmpty() ? places[int(placement)] : "on its Gantro");
    if (std::any_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return !s.done; }))
        parts << QStringLiteral("button held");
    return parts.join(QStringLiteral(", "));
}

void SimulatedTavio::SetOptionOverride(const QString& key, std::optional<QString> value)
{
    QMutexLocker lock(&mutex);
    if (value)
        optionOverrides[key] = *value;
    else
        optionOverrides.erase(key);
}

void SimulatedTavio::ClearOverrides()
{
    QMutexLocker lock(&mutex);
    optionOverrides.clear();
    rawLevel.reset();
    rawReadings.clear();
    rawReadingIndex = 0;
    reflectanceReadings.clear();
    reflectanceIndex = 0;
    rulerPositions.reset();
    pressAfterWait.reset();
    triggers.clear();
    waitStarts.clear();
}

void SimulatedTavio::SetRawReadings(std::vector<std::vector<int32_t>> readings)
{
    QMutexLocker lock(&mutex);
    rawReadings = std::move(readings);
    rawReadingIndex = 0;
}

void SimulatedTavio::SetReflectanceReadings(std::vector<Lab> readings)
{
    QMutexLocker lock(&mutex);
    reflectanceReadings = std::move(readings);
    reflectanceIndex = 0;
}

void SimulatedTavio::SetRulerPositions(std::optional<std::vector<float>> positions)
{
    QMutexLocker lock(&mutex);
    rulerPositions = std::move(positions);
}

void SimulatedTavio::SetPressAfterWait(std::optional<qint64> clockMs)
{
    QMutexLocker lock(&mutex);
    pressAfterWait = clockMs;
}

std::vector<SimulatedTavio::Trigger> SimulatedTavio::Triggers() const
{
    QMutexLocker lock(&mutex);
    return triggers;
}

std::vector<qint64> SimulatedTavio::WaitStarts() const
{
    QMutexLocker lock(&mutex);
    return waitStarts;
}

void SimulatedTavio::SetRawLevel(std::optional<int32_t> counts)
{
    QMutexLocker lock(&mutex);
    rawLevel = counts;
}

void SimulatedTavio::ResetSession()
{
    {
        QMutexLocker lock(&mutex);
        lost = false;
        mode.clear();
        precision = false;
        illumination = QStringLiteral("D50");
        observer = QStringLiteral("TwoDegree");
        colorSpace = QStringLiteral("CIELab");
        indicatorLed = QStringLiteral("IndicatorLedOff");
        recognition = QStringLiteral("RecognitionEnabled");
        wavelengthRenewal = QStringLiteral("1");
        lastReading.reset();
        noise.Reseed(identity.seed);
    }
    Notify();
}

// --- Guarded helpers --------------------------------------------------------

QString SimulatedTavio::Serial() const
{
    return QString::number(identity.serialNumber);
}

UloOutcome SimulatedTavio::NotPresent() const
{
    return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED, QStringLiteral("Device %1 is not connected").arg(Serial()));
}

UloOutcome SimulatedTavio::CheckOpen() const
{
    if (!present || lost)
        return NotPresent();
    if (!open)
        return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_OPEN, QStringLiteral("Device %1 is not open").arg(Serial()));
    return UloOutcome::Success();
}

bool SimulatedTavio::Spend(QMutexLocker<QMutex>& lock, qint64 ms)
{
    lock.unlock();
    const bool stayed = InstrumentTime::Spend(ms, InstrumentTime::OnBus(Id()));
    lock.relock();
    return stayed;
}

UloOutcome SimulatedTavio::CableCheck(QMutexLocker<QMutex>& lock)
{
    if (!Fault(TavioFault::DisconnectNextStep))
        return UloOutcome::Success();
    faults.erase(TavioFault::DisconnectNextStep);
    lock.unlock();
    const UloOutcome pulled = Disconnected();
    lock.relock();
    return pulled;
}

UloOutcome SimulatedTavio::Disconnected()
{
    qCInfo(lcTavio) << Id() << "cable pulled during the step";
    Unplug();
    Notify();
    return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED,
                               QStringLiteral("Device %1 was disconnected during the operation").arg(Serial()));
}

UloOutcome SimulatedTavio::ReadyToWork(QMutexLocker<QMutex>& lock, const QString& lampDriftRefusal)
{
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    if (mode.isEmpty())
        return UloOutcome::Failure(ULO_ERR_NO_MEASUREMODE_SET, QStringLiteral("No measurement mode set"));
    if (mode == LampDriftMode)
        return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, lampDriftRefusal);
    const UloOutcome power = LampPower(mode == EmissionMode);
    if (!power.Ok())
        return power;
    return CableCheck(lock);
}

UloOutcome SimulatedTavio::Work(QMutexLocker<QMutex>& lock, qint64 ms)
{
    if (!Spend(lock, ms))
        return NotPresent();
    return CheckOpen();
}

UloOutcome SimulatedTavio::LampPower(bool emission) const
{
    if (emission || !Fault(TavioFault::UsbPower))
        return UloOutcome::Success();
    return UloOutcome::Failure(ULO_ERR_USB_POWER, QStringLiteral("USB power too low to light the lamp; use a main USB port"));
}

std::optional<SimulatedTavio::Calibration> SimulatedTavio::ValidCalibration(const QString& forMode) const
{
    const auto found = calibrations.find(forMode);
    if (found == calibrations.end() || Clock::Milliseconds() - found->second.at > CalibrationLifetimeS * 1000)
        return std::nullopt;
    return found->second;
}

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

std::optional<ScreenProbe::View> SimulatedTavio::LookAtScreen(QMutexLocker<QMutex>& lock)
{
    if (placement != TavioPlacement::Screen)
        return std::nullopt;
    // A frozen screen goes on showing what it showed the first time.
    if (Fault(TavioFault::FrozenScreen) && frozenView)
        return frozenView;
    const QPoint at = screenPosition;
    lock.unlock();
    const ScreenProbe::View view = ScreenProbe::Look(at);
    lock.relock();
    if (Fault(TavioFault::FrozenScreen) && !frozenView)
        frozenView = view;
    qCDebug(lcTavio) << Id() << "sees" << view.colour.name() << "at" << at << "in" << view.window;
    return view;
}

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

int SimulatedTavio::MeasuredIntegrationTime() const
{
    // The lamp ages with its burning time; a weak lamp needs far longer.
    const double aging = 1.0 + 0.15 * std::min(lampSeconds, 600000.0) / 360000.0;
    const double strength = Fault(TavioFault::WeakLamp) ? WeakLampStrength : 1.0;
    return int(std::lround(identity.calibratedIntegrationTime * aging / strength));
}

Lab SimulatedTavio::Jitter(const Lab& lab, double sd)
{
    return Lab{lab.l + noise.Gaussian(sd), lab.a + noise.Gaussian(sd), lab.b + noise.Gaussian(sd)};
}

void SimulatedTavio::Notify()
{
    emit Changed();
}

// --- Requests ---------------------------------------------------------------

UloOutcome SimulatedTavio::Open()
{
    {
        QMutexLocker lock(&mutex);
        if (!present)
            return NotPresent();
        if (open)
            return UloOutcome::Failure(ULO_ERR_DEVICE_ALREADY_OPEN,
                                       QStringLiteral("Device %1 is already open").arg(Serial()));
        if (Fault(TavioFault::InUse))
            return UloOutcome::Failure(ULO_ERR_DEVICE_IN_USE,
                                       QStringLiteral("Device %1 is in use by another application").arg(Serial()));
        if (Fault(TavioFault::Corrupted))
            return UloOutcome::Failure(ULO_ERR_DEVICE_CORRUPTED,
                                       QStringLiteral("Device %1: stored data corrupted (parameter checksum mismatch)")
                                           .arg(Serial()));
        const UloOutcome cable = CableCheck(lock);
        if (!cable.Ok())
            return cable;
        open = true;
        lost = false;
    }
    Notify();
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::Close()
{
    {
        QMutexLocker lock(&mutex);
        // Closing a session the cable ended only forgets it.
        if (present && std::exchange(lost, false))
            return UloOutcome::Success();
        const UloOutcome state = CheckOpen();
        if (!state.Ok())
            return state;
        open = false;
    }
    Notify();
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::GetOption(const QString& key, QString& value) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    auto answer = [&value](const QString& text) {
        value = text;
        return UloOutcome::Success();
    };
    if (const auto overridden = optionOverrides.find(key); overridden != optionOverrides.end())
        return answer(overridden->second);
    if (const auto capability = identity.Capability(key))
        return answer(*capability);

    if (key == "SerialNumber")
        return answer(Serial());
    if (key == "HWRevision")
        return answer(QString(QChar(identity.revision)));
    if (key == "SupplierName")
        return answer(identity.supplier);
    if (key == "MeasurementMode")
        return answer(mode);
    if (key == "AvailableMeasurementModes")
        return answer(identity.MeasurementModes().join(';'));
    if (key == "PrecisionCalibration")
        return answer(precision ? "1" : "0");
    if (key == "Colorimetric.Illumination")
        return answer(illumination);
    if (key == "Colorimetric.Observer")
        return answer(observer);
    if (key == "ColorSpaceDescription.Type")
        return answer(colorSpace);
    if (key == "IndicatorLedKey")
        return answer(indicatorLed);
    if (key == "RecognitionKey")
        return answer(recognition);
    if (key == "TimeUntilCalibrationExpire") {
        const auto calibration = ValidCalibration(mode);
        const qint64 left = calibration ? CalibrationLifetimeS - (Clock::Milliseconds() - calibration->at) / 1000 : 0;
        return answer(QString::number(qMax<qint64>(0, left)));
    }

    // Numeric keys.
    if (key == "3012")
        return answer(identity.IsVistro() ? "129" : "128");
    if (key == "28001")
        return answer(identity.firmware);
    if (key == "3008")
        return answer(identity.cpld);
    if (key == "28042" && identity.revision >= 'D')
        return answer(identity.spectralModule);
    if (key == "10002")
        return answer(QString::number(spotCount));
    if (key == "10003")
        return answer(QString::number(scanCount));
    if (key == "10004") // whole seconds, as the lamp judgement reads it
        return answer(QString::number(qint64(lampSeconds)));
    if (key == "10005")
        return answer(QString::number(darkCount));
    if (key == "1212")
        return answer(identity.FactoryCalibrationValue());
    if (key == "13001")
        return answer(QString::number(identity.warrantyStart));
    if (key == "13002")
        return answer(QString::number(identity.recertification));
    if (key == "30002")
        return answer(QString::number(MeasuredIntegrationTime()));
    if (key == "3014")
        return answer(QString::number(identity.calibratedIntegrationTime));
    if (key == "SpectrumSize") // values ULO_GetSpectrum writes
        return answer(QString::number(TavioOptics::SpectrumSize));
    if (key == "29132")
        return answer(QStringLiteral("0.005"));
    if (key == "32004")
        return answer(wavelengthRenewal);
    if (key == "28050" && identity.HasWavelengthLed())
        return answer(Fixed(0.05 + double(identity.seed % 200) / 1000.0, 2));
    if (key == "30253" || key == "30254") {
        if (mode != LampDriftMode)
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                       QStringLiteral("Option '%1' needs measurement mode LampDrift").arg(key));
        const bool drifting = Fault(TavioFault::LampDrift);
        if (key == "30253")
            return answer(drifting ? QStringLiteral("-0.1500") : Fixed(-0.0002 - double(identity.seed % 8) / 10000.0, 4));
        return answer(drifting ? QStringLiteral("0.99") : QStringLiteral("0.21"));
    }
    // The white reference of the current mode's calibration: P1 for the
    // normal channel, P2 for the second channel of the dual modes.
    const bool dual = mode.startsWith(QLatin1String("Dual"));
    if (IsOneOf(key, {"59001", "29141", "29142"}) || (dual && IsOneOf(key, {"59002", "29143", "29144"}))) {
        const auto calibration = ValidCalibration(mode);
        if (!calibration)
            return answer(QString());
        const Lab& w = calibration->white;
        if (key == "59001")
            return answer(Fixed(w.l, 3));
        if (key == "59002")
            return answer(Fixed(w.l - 0.4, 3));
        if (key == "29141" || key == "29143")
            return answer(Fixed(w.a, 3));
        return answer(Fixed(w.b + (key == "29144" ? 0.9 : 0.0), 3));
    }
    return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Unknown option '%1'").arg(key));
}

UloOutcome SimulatedTavio::SetOption(const QString& key, const QString& value)
{
    {
        QMutexLocker lock(&mutex);
        const UloOutcome state = CheckOpen();
        if (!state.Ok())
            return state;
        auto invalid = [&] {
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                       QStringLiteral("Invalid value '%1' for option '%2'").arg(value, key));
        };
        auto choose = [&](QString& setting, std::initializer_list<const char*> allowed) {
            if (!IsOneOf(value, allowed))
                return invalid();
            setting = value;
            return UloOutcome::Success();
        };
        UloOutcome outcome;
        if (key == "MeasurementMode") {
            if (!identity.MeasurementModes().contains(value))
                return UloOutcome::Failure(
                    ULO_ERR_INVALID_ARGUMENT,
                    QStringLiteral("Measurement mode '%1' is not available on this instrument").arg(value));
            mode = value;
        } else if (key == "PrecisionCalibration") {
            QString setting;
            outcome = choose(setting, {"0", "1"});
            precision = setting == "1";
        } else if (key == "Colorimetric.Illumination") {
            outcome = choose(illumination, {"D50", "D65", "A", "F11", "Emission"});
        } else if (key == "Colorimetric.Observer") {
            outcome = choose(observer, {"TwoDegree", "TenDegree"});
        } else if (key == "ColorSpaceDescription.Type") {
            outcome = choose(colorSpace, {"CIELab", "CIEXYZ"});
        } else if (key == "IndicatorLedKey") {
            outcome = choose(indicatorLed, {"IndicatorLedSucceeded", "IndicatorLedFailed", "IndicatorLedOff"});
        } else if (key == "RecognitionKey") {
            outcome = choose(recognition, {"RecognitionEnabled", "RecognitionDisabled"});
        } else if (key == "32004") {
            outcome = choose(wavelengthRenewal, {"-1", "0", "1"});
        } else {
            QString ignored;
            lock.unlock();
            const bool known = GetOption(key, ignored).Ok();
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, known ? QStringLiteral("Option '%1' is read-only").arg(key)
                                                                       : QStringLiteral("Unknown option '%1'").arg(key));
        }
        if (!outcome.Ok())
            return outcome;
    }
    Notify();
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::Calibrate()
{
    QMutexLocker lock(&mutex);
    const UloOutcome ready = ReadyToWork(lock, QStringLiteral("Measurement mode LampDrift cannot be calibrated"));
    if (!ready.Ok())
        return ready;
    const QString calibrating = mode;
    const bool emission = calibrating == EmissionMode;
    if (Fault(TavioFault::OffTile) || placement != TavioPlacement::WhiteTile)
        return UloOutcome::Failure(ULO_ERR_NOT_ON_WHITE_TILE, QStringLiteral("White tile not detected"));

    // A precision calibration checks the lamp and now and then restores its
    // standard conditions first, which takes a while.
    bool restore = false;
    if (precision && !emission) {
        ++precisionCalibrations;
        const int phase = int(identity.seed % LampRestorationInterval);
        restore = restorationRequested || precisionCalibrations % LampRestorationInterval == phase;
        restorationRequested = false;
    }
    if (restore) {
        qCInfo(lcTavio) << Id() << "restoring standard lamp conditions";
        lock.unlock();
        Notify();
        events(ULO_EVENT_LAMP_RESTORATION);
        lock.relock();
        if (!Spend(lock, LampRestorationMs))
            return NotPresent();
        lampSeconds += LampRestorationMs / 1000.0;
    }
    const UloOutcome worked = Work(lock, CalibrationMs);
    if (!worked.Ok())
        return worked;

    ++darkCount;
    if (!emission)
        lampSeconds += precision ? 0.8 : 0.4;
    Calibration calibration;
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
    triggers.push_back(Trigger{Clock::Milliseconds(), mode});
    const UloOutcome ready = ReadyToWork(lock, QStringLiteral("Measurement mode LampDrift takes no measurements"));
    if (!ready.Ok())
        return ready;
    const QString measuring = mode;
    if (!ValidCalibration(measuring)) {
        const bool expired = calibrations.count(measuring) != 0;
        return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CALIBRATED,
                                   expired ? QStringLiteral("Calibration of mode %1 has expired").arg(measuring)
                                           : QStringLiteral("Not calibrated in mode %1").arg(measuring));
    }
    const bool emission = measuring == EmissionMode;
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
        const auto jitter = [this](double v) { return v * (1.0 + noise.Gaussian(0.0015)) + noise.Gaussian(0.005); };
        light = Xyz{jitter(light.x), jitter(light.y), jitter(light.z)};
        if (Fault(TavioFault::EmissionChannelSwap))
            std::swap(light.x, light.z);
        reading.xyz = light;
        ++spotCount;
    } else {
        const int n = ++calibrations[measuring].measurementsSince;
        Lab lab = SurfaceUnderAperture();
        if (Fault(TavioFault::LampDrift))
            lab.l -= LampDriftPerMeasurement * n;
        if (Fault(TavioFault::SlowLampDrift))
            lab.l -= SlowLampDriftPerStep * double((Clock::Milliseconds() - calibrations[measuring].at) / SlowLampDriftStepMs);
        const double sd = Fault(TavioFault::WeakLamp) ? 0.02 : 0.008;
        lab = Jitter(lab, sd);
        if (!reflectanceReadings.empty()) {
            lab = reflectanceReadings[std::min(reflectanceIndex++, reflectanceReadings.size() - 1)];
            reading.exactLab = lab;
        }
        reading.xyz = TavioOptics::FromLab(lab, TavioOptics::D50White);
        if (scan) {
            ++scanCount;
            lampSeconds += 1.2;
        } else {
            ++spotCount;
            lampSeconds += 0.4;
        }
    }
    lastReading = reading;
    lock.unlock();
    Notify();
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::TriStimulus(std::vector<float>& values) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    if (!lastReading)
        return UloOutcome::Failure(ULO_ERR_NO_DATA_AVAILABLE, QStringLiteral("No measurement data available"));
    const Xyz& xyz = lastReading->xyz;
    if (colorSpace == "CIEXYZ") {
        values = {float(xyz.x), float(xyz.y), float(xyz.z)};
    } else if (const auto& exact = lastReading->exactLab) {
        values = {float(exact->l), float(exact->a), float(exact->b)};
    } else {
        const Lab lab = TavioOptics::ToLab(xyz, lastReading->emission ? ScreenWhite : TavioOptics::D50White);
        values = {float(lab.l), float(lab.a), float(lab.b)};
    }
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::Spectrum(std::vector<float>& values) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    if (!lastReading)
        return UloOutcome::Failure(ULO_ERR_NO_DATA_AVAILABLE, QStringLiteral("No measurement data available"));
    values = lastReading->emission ? TavioOptics::EmissionSpectrum(lastReading->xyz)
                                   : TavioOptics::ReflectanceSpectrum(lastReading->xyz);
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::MemoryAccess() const
{
    if (!present)
        return NotPresent();
    // Another program's session locks the memory too.
    if (Fault(TavioFault::InUse))
        return UloOutcome::Failure(ULO_ERR_DEVICE_IN_USE,
                                   QStringLiteral("Device %1 is in use by another application").arg(Serial()));
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::MemoryDescriptor(ULO_MemoryDescriptor& descriptor) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome access = MemoryAccess();
    if (!access.Ok())
        return access;
    descriptor.memorySize = TavioMemoryImage::Size;
    descriptor.formatVersion = TavioMemoryImage::FormatVersion;
    descriptor.pageSize = TavioMemoryImage::PageSize;
    std::fill(std::begin(descriptor.reserved), std::end(descriptor.reserved), 0u);
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::ReadMemory(QByteArray& image) const
{
    QMutexLocker lock(&mutex);
    const UloOutcome access = MemoryAccess();
    if (!access.Ok())
        return access;
    if (storedImage) {
        image = *storedImage;
        return UloOutcome::Success();
    }
    const TavioMemoryImage::Counters counters{spotCount, scanCount, darkCount, lampSeconds};
    image = TavioMemoryImage::Build(identity, counters, Fault(TavioFault::Corrupted));
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::WriteMemory(const QByteArray& image, uint32_t& written)
{
    written = 0;
    {
        QMutexLocker lock(&mutex);
        const UloOutcome access = MemoryAccess();
        if (!access.Ok())
            return access;
        if (open)
            return UloOutcome::Failure(ULO_ERR_DEVICE_ALREADY_OPEN,
                                       QStringLiteral("Device %1: close the device before writing its memory").arg(Serial()));
        if (image.size() != qsizetype(TavioMemoryImage::Size))
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Memory image of %1 bytes, %2 expected")
                                                                      .arg(image.size())
                                                                      .arg(TavioMemoryImage::Size));
        QByteArray before = storedImage ? *storedImage
                                        : TavioMemoryImage::Build(identity, {spotCount, scanCount, darkCount, lampSeconds},
                                                                  Fault(TavioFault::Corrupted));
        const int pages = int(TavioMemoryImage::Size / TavioMemoryImage::PageSize);
        for (int page = 0; page < pages; ++page) {
            // Half way through, the cable may come out (DisconnectNextStep).
            UloOutcome cable = page == pages / 2 ? CableCheck(lock) : UloOutcome::Success();
            if (cable.Ok() && !Spend(lock, PageWriteMs))
                cable = UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED,
                                            QStringLiteral("Device %1 was disconnected during the write").arg(Serial()));
            if (!cable.Ok()) {
                // What was written stays; the rest no longer matches it.
                storedImage = before;
                faults.insert(TavioFault::Corrupted);
                lock.unlock();
                Notify();
                return cable;
            }
            const int offset = page * int(TavioMemoryImage::PageSize);
            before.replace(offset, int(TavioMemoryImage::PageSize), image.mid(offset, int(TavioMemoryImage::PageSize)));
            written += TavioMemoryImage::PageSize;
        }
        storedImage = image;
        const bool intact = TavioMemoryImage::Checksum(image)
                                == qFromLittleEndian<quint16>(image.constData() + TavioMemoryImage::ChecksumOffset)
                            && TavioMemoryImage::InstrumentNumber(image) == identity.serialNumber;
        if (intact)
            faults.erase(TavioFault::Corrupted);
        else
            faults.insert(TavioFault::Corrupted);
        qCInfo(lcTavio).noquote() << Id() << "memory written," << (intact ? "intact" : "damaged");
    }
    Notify();
    return UloOutcome::Success();
}

UloOutcome SimulatedTavio::SensorSamples(float integrationTime, std::vector<int32_t>& samples)
{
    QMutexLocker lock(&mutex);
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    if (!(integrationTime > 0.0f) || integrationTime > 1.0f)
        return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                   QStringLiteral("Integration time %1 s out of range").arg(double(integrationTime)));
    const UloOutcome cable = CableCheck(lock);
    if (!cable.Ok())
        return cable;
    if (!Spend(lock, qMax<qint64>(1, std::llround(integrationTime * 1000.0))))
        return NotPresent();

    // Dark current grows with the integration time; light leaks in where
    // nothing covers the aperture.
    const double scale = integrationTime / 0.02;
    double ambient = 0;
    if (placement == TavioPlacement::InHand)
        ambient = 900.0 * scale;
    else if (placement == TavioPlacement::Screen)
        ambient = 140.0 * scale;
    const double offset = Fault(TavioFault::DarkOffset) ? 420.0 : 0.0;
    const double sd = Fault(TavioFault::NoisySensor) ? 26.0 : 2.4;
    samples.resize(SampleCount);
    for (int i = 0; i < SampleCount && rawLevel; ++i)
        samples[size_t(i)] = *rawLevel;
    for (int i = 0; i < SampleCount && !rawLevel; ++i)
        samples[size_t(i)] = int32_t(std::lround(darkPattern[size_t(i)] * scale + ambient + offset + noise.Gaussian(sd)));
    if (!rawLevel && !rawReadings.empty())
        samples = rawReadings[rawReadingIndex++ % rawReadings.size()];
    ++darkCount;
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
    if (!(integrationTime > 0.0f) || integrationTime > 1.0f)
        return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                   QStringLiteral("Integration time %1 s out of range").arg(double(integrationTime)));
    const UloOutcome cable = CableCheck(lock);
    if (!cable.Ok())
        return cable;
    auto latest = [this]() -> Stroke* {
        for (auto it = strokes.rbegin(); it != strokes.rend(); ++it) {
            if (!it->read)
                return &*it;
        }
        return nullptr;
    };
    Stroke* stroke = latest();
    if (!stroke)
        return UloOutcome::Failure(ULO_ERR_BUTTON_NOT_PRESSED, QStringLiteral("Button not pressed"));
    // The positions are known once the button is released.
    const quint64 number = stroke->number;
    // A person gives up holding the button after a minute.
    const qint64 slack = Clock::AtLeastReal(60000, 2000);
    const qint64 deadline = Clock::Milliseconds() + stroke->durationMs + slack;
    while (present && stroke && !stroke->done) {
        const qint64 left = deadline - Clock::Milliseconds();
        if (left <= 0)
            return UloOutcome::Failure(ULO_ERR_USER_TIMEOUT, QStringLiteral("Button held too long"));
        Clock::Wait(stateChanged, mutex, left);
        stroke = latest();
        if (stroke && stroke->number != number)
            stroke = nullptr;
    }
    if (!present)
        return NotPresent();
    if (!stroke)
        return UloOutcome::Failure(ULO_ERR_BUTTON_NOT_PRESSED, QStringLiteral("Button not pressed"));
    // The instrument keeps the positions of its last stroke only: once
    // they are read, older strokes are gone too.
    for (Stroke& older : strokes) {
        if (older.number <= stroke->number)
            older.read = true;
    }
    if (rulerPositions) {
        positions = *rulerPositions;
        ++scanCount;
        return UloOutcome::Success();
    }
    if (stroke->distance <= 0)
        return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_MOVED, QStringLiteral("No movement along the ruler detected"));

    const double duration = stroke->durationMs / 1000.0;
    const int count = int(duration / integrationTime) + 1;
    positions.resize(size_t(count));
    for (int k = 0; k < count; ++k) {
        const double phase = std::min(1.0, k * double(integrationTime) / duration);
        const double out = phase < 0.5 ? 2.0 * phase : 2.0 * (1.0 - phase);
        positions[size_t(k)] = float(RulerLeftEnd + stroke->distance * out + noise.Gaussian(0.0002));
    }
    ++scanCount;
    return UloOutcome::Success();
}

void SimulatedTavio::ProgramWaits()
{
    std::weak_ptr<SimulatedTavio> self = weak_from_this();
    {
        QMutexLocker lock(&mutex);
        if (!open)
            return;
        waitStarts.push_back(Clock::Milliseconds());
        if (pressAfterWait) {
            scheduler.Schedule(*pressAfterWait, [self] {
                if (auto tavio = self.lock())
                    tavio->PressButton();
            });
        }
        if (!Fault(TavioFault::DisconnectNextStep))
            return;
        faults.erase(TavioFault::DisconnectNextStep);
    }
    scheduler.Schedule(DisconnectReactionMs, [self] {
        if (auto tavio = self.lock())
            tavio->Disconnected();
    });
}

} // namespace Bench
} // namespace Kalvex
