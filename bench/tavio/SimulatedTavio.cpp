/*
 * Holds the shared state and guarded helpers of one simulated Tavio: its construction, presence on
 * the bus, the fault table, overrides for tests and the text the panel shows. Every member is read
 * and written under the mutex, and each public change ends with Notify after the lock is dropped.
 * Library requests check their preconditions through ReadyToWork, which chains CheckOpen, the
 * mode, the lamp-drift refusal, LampPower and CableCheck. Spend and CableCheck release the lock
 * while instrument time passes or the cable is pulled, so callers must check the state again after
 * they return.
 */
#include "SimulatedTavio.h"

#include "InstrumentTime.h"
#include "TavioLog.h"
#include "VirtualBus.h"

#include <QMutexLocker>

namespace Kalvex {
namespace Bench {

SimulatedTavio::SimulatedTavio(TavioIdentity identity, std::function<void(uint32_t)> events, BenchScheduler& scheduler)
    : SimulatedInstrument(identity.benchId, QString::number(identity.serialNumber)),
      identity(std::move(identity)),
      events(std::move(events)),
      scheduler(scheduler),
      counters{this->identity.spotCount, this->identity.scanCount, this->identity.darkCount, this->identity.lampSeconds}
{
    // The seed is XORed with a nonzero constant, so the dark pattern comes from a different stream
    // than the session noise, which ResetSession reseeds with identity.seed itself; the pattern
    // stays fixed for the life of the instrument.
    SeededNoise pattern(this->identity.seed ^ 0xDA4CDA4Cull);
    for (int i = 0; i < SampleCount; ++i)
        darkPattern.push_back(30.0 + pattern.Gaussian(6.0));
    // ResetSession takes the mutex and emits Changed, so it runs after every member is
    // initialised.
    ResetSession();
}

SimulatedTavio::~SimulatedTavio() = default;

// --- Presence ------------------------------------------------------------------

void SimulatedTavio::SetPresence(bool nowPresent, const std::string& nowPath, const QString& nowTable)
{
    {
        QMutexLocker lock(&mutex);
        // Only the step from present to absent ends the session; a re-plug keeps lost set, so
        // CheckOpen keeps answering not connected until the program opens it again.
        if (present && !nowPresent) {
            // The session ends with the cable; a slide under way is lost.
            // Its handle answers as disconnected until it is opened again.
            lost = lost || open;
            open = false;
            strokes.Clear();
        }
        present = nowPresent;
        path = nowPath;
        table = nowTable;
        stateChanged.wakeAll();
    }
    // Changed is emitted after the lock is dropped, so a directly connected slot can call the
    // locked accessors without deadlocking on the non-recursive mutex.
    Notify();
}

// --- Faults --------------------------------------------------------------------

const FaultTable<TavioFault>& TavioFaults()
{
    // Built once, on the first call. Its rows are name, description and, on some rows, a pattern
    // string.
    static const FaultTable<TavioFault> table{
        {TavioFault::InUse, "in use", "Another program holds the instrument: opening answers 51.",
         "in use by another application - 51"},
        {TavioFault::Corrupted, "corrupted", "Its stored data is damaged: opening answers 71.", "stored data corrupted"},
        {TavioFault::OffTile, "off the tile", "It does not find its white tile: calibrations answer 54.",
         "[Cc]alibration: Fail \\(not on white tile"},
        {TavioFault::UsbPower, "USB power",
         "The USB port cannot power the lamp: reflectance calibrations and measurements answer 53.", "USB power .* - 53\\b"},
        {TavioFault::DarkOffset, "dark offset", "Raw readings sit far above the dark level."},
        {TavioFault::NoisySensor, "noisy sensor", "Raw readings scatter pixel by pixel.", "^Noise result: Fail"},
        {TavioFault::WeakLamp, "weak lamp", "The lamp needs a much longer integration time.", "^Lamp test: Fail"},
        {TavioFault::LampDrift, "lamp drift", "Every measurement after a calibration is darker than the one before.",
         "^Reflectance drift test: Fail"},
        {TavioFault::SlowLampDrift, "slow lamp drift",
         "The lamp darkens slowly, by 1 L* every five minutes after a calibration.", "long-term drift test: Fail"},
        {TavioFault::EmissionChannelSwap, "emission channel swap", "Emission readings have X and Z exchanged."},
        {TavioFault::FrozenScreen, "frozen screen",
         "The screen under it keeps showing what it showed when it was hung there."},
        {TavioFault::DisconnectNextStep, "disconnect during the next step",
         "The cable comes out during the next measurement, opening or button wait.",
         "was disconnected during the operation - 12"},
    };
    return table;
}

void SimulatedTavio::SetFault(TavioFault fault, bool on)
{
    {
        QMutexLocker lock(&mutex);
        // SwitchFault returning false (nothing changed) skips the reset, the log line and Notify.
        if (!SwitchFault(faults, fault, on))
            return;
        // Any fault switch drops the frozen view, so a FrozenScreen switched on later captures the
        // screen afresh.
        frozenView.reset();
        // Switching the damage on or off replaces what a restore wrote.
        if (fault == TavioFault::Corrupted)
            storedImage.reset();
    }
    qCInfo(lcTavio).noquote() << Id() << "fault" << TavioFaults().Name(fault) << (on ? "on" : "off");
    Notify();
}

void SimulatedTavio::ScheduleLampRestoration()
{
    {
        QMutexLocker lock(&mutex);
        restorationRequested = true;
    }
    Notify();
}

// --- What it shows -------------------------------------------------------------

QString SimulatedTavio::StateText() const
{
    // Indexed by int(placement), so this order must follow TavioPlacement: Ruler is 3 and gives
    // "on the ruler".
    static const char* const places[] = {"in the hand", "on the white tile", "on the screen", "on the ruler",
                                         "on the Gantro's white reference"};
    QMutexLocker lock(&mutex);
    QStringList parts;
    // Its type and serial number head its row in the panel.
    parts << QStringLiteral("revision %1").arg(QChar(identity.revision));
    parts << (!present ? QStringLiteral("not connected") : open ? QStringLiteral("open") : QStringLiteral("closed"));
    if (!settings.mode.isEmpty())
        parts << QStringLiteral("mode %1").arg(settings.mode);
    // A mounted instrument reports its Gantro whatever its placement says.
    parts << QString::fromLatin1(table.isEmpty() ? places[int(placement)] : "on its Gantro");
    if (strokes.Held())
        parts << QStringLiteral("button held");
    return parts.join(QStringLiteral(", "));
}

void SimulatedTavio::ResetSession()
{
    {
        // Overrides, faults, open state and calibrations are left as they are; only the session's
        // settings, last reading and noise start over.
        QMutexLocker lock(&mutex);
        lost = false;
        settings.Reset();
        lastReading.reset();
        noise.Reseed(identity.seed);
    }
    Notify();
}

// --- Overrides for tests -------------------------------------------------------

void SimulatedTavio::SetOptionOverride(const QString& key, std::optional<QString> value)
{
    QMutexLocker lock(&mutex);
    if (value)
        overrides.options[key] = *value;
    else
        overrides.options.erase(key);
}

void SimulatedTavio::SetRawReadings(std::vector<std::vector<int32_t>> readings)
{
    QMutexLocker lock(&mutex);
    overrides.rawReadings = std::move(readings);
    // A new list starts from its first reading again.
    overrides.rawReadingIndex = 0;
}

void SimulatedTavio::SetReflectanceReadings(std::vector<Lab> readings)
{
    QMutexLocker lock(&mutex);
    overrides.reflectanceReadings = std::move(readings);
    overrides.reflectanceIndex = 0;
}

void SimulatedTavio::SetRulerPositions(std::optional<std::vector<float>> positions)
{
    QMutexLocker lock(&mutex);
    overrides.rulerPositions = std::move(positions);
}

void SimulatedTavio::SetPressAfterWait(std::optional<qint64> clockMs)
{
    QMutexLocker lock(&mutex);
    overrides.pressAfterWait = clockMs;
}

// --- Guarded helpers -----------------------------------------------------------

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
    // A handle lost to an unplug answers not connected even after the instrument is present again,
    // until it is opened again.
    if (!present || lost)
        return NotPresent();
    if (!open)
        return UloOutcome::Failure(ULO_ERR_DEVICE_NOT_OPEN, QStringLiteral("Device %1 is not open").arg(Serial()));
    return UloOutcome::Success();
}

bool SimulatedTavio::Spend(QMutexLocker<QMutex>& lock, qint64 ms)
{
    // The lock is released so the panel, the operator and presence changes can act while
    // instrument time passes; anything read before this may have changed by the time the lock is
    // taken back.
    lock.unlock();
    const bool stayed = InstrumentTime::Spend(ms, InstrumentTime::OnBus(Id()));
    lock.relock();
    return stayed;
}

UloOutcome SimulatedTavio::CableCheck(QMutexLocker<QMutex>& lock)
{
    if (!Fault(TavioFault::DisconnectNextStep))
        return UloOutcome::Success();
    // Erased before the pull, so the fault fires exactly once.
    faults.erase(TavioFault::DisconnectNextStep);
    // Disconnected calls Unplug and emits Changed, which run without the lock.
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
    // Not open is reported before a missing mode, and the cable check comes last, so the one-shot
    // disconnect is used only by a step that would otherwise have gone ahead.
    const UloOutcome state = CheckOpen();
    if (!state.Ok())
        return state;
    if (settings.mode.isEmpty())
        return UloOutcome::Failure(ULO_ERR_NO_MEASUREMODE_SET, QStringLiteral("No measurement mode set"));
    if (settings.LampDrift())
        return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, lampDriftRefusal);
    const UloOutcome power = LampPower(settings.Emission());
    if (!power.Ok())
        return power;
    return CableCheck(lock);
}

UloOutcome SimulatedTavio::Work(QMutexLocker<QMutex>& lock, qint64 ms)
{
    // A false Spend means it was unplugged while working; still present but closed meanwhile gives
    // CheckOpen's not-open answer.
    if (!Spend(lock, ms))
        return NotPresent();
    return CheckOpen();
}

UloOutcome SimulatedTavio::LampPower(bool emission) const
{
    // Emission measurements use no lamp, so the UsbPower fault never refuses them.
    if (emission || !Fault(TavioFault::UsbPower))
        return UloOutcome::Success();
    return UloOutcome::Failure(ULO_ERR_USB_POWER, QStringLiteral("USB power too low to light the lamp; use a main USB port"));
}

void SimulatedTavio::Notify()
{
    emit Changed();
}

} // namespace Bench
} // namespace Kalvex
