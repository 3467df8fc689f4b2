// A simulated Tavio's session with the library: opening, closing, the
// options, and the program waiting for the person.

#include "SimulatedTavio.h"

#include "BenchScheduler.h"
#include "Clock.h"

#include <QMutexLocker>

#include <utility>

namespace Kalvex {
namespace Bench {

namespace {

// Delay between ProgramWaits consuming the DisconnectNextStep fault and the simulated
// disconnection.
constexpr qint64 DisconnectReactionMs = 500;

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// The checks run in order: presence, already open, in use, corrupted memory, then cable. The first
// that fails decides the error. A successful open clears lost.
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
        // When the instrument is absent, lost is left alone and the normal open-state error is
        // returned.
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
    // The lookup order is test overrides, capabilities, settings, then the fixed keys below. An
    // earlier source hides a later one with the same key.
    if (const auto overridden = overrides.options.find(key); overridden != overrides.options.end())
        return answer(overridden->second);
    if (const auto capability = identity.Capability(key))
        return answer(*capability);
    if (const auto setting = settings.Get(key))
        return answer(*setting);

    if (key == "SerialNumber")
        return answer(Serial());
    if (key == "HWRevision")
        return answer(QString(QChar(identity.revision)));
    if (key == "SupplierName")
        return answer(identity.supplier);
    if (key == "AvailableMeasurementModes")
        return answer(identity.MeasurementModes().join(';'));
    if (key == "TimeUntilCalibrationExpire") {
        const auto calibration = ValidCalibration(settings.mode);
        // Whole seconds left, from integer division of the age. A missing or expired calibration
        // reads 0.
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
    // Before revision D this key falls through to unknown.
    if (key == "28042" && identity.revision >= 'D')
        return answer(identity.spectralModule);
    if (key == "10002")
        return answer(QString::number(counters.spotCount));
    if (key == "10003")
        return answer(QString::number(counters.scanCount));
    if (key == "10004") // whole seconds, as the lamp judgement reads it
        return answer(QString::number(qint64(counters.lampSeconds)));
    if (key == "10005")
        return answer(QString::number(counters.darkCount));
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
    // Between 0.05 and 0.249 depending on the seed, printed with two decimals: seed 1234 gives
    // 0.084, shown as 0.08.
    if (key == "28050" && identity.HasWavelengthLed())
        return answer(Fixed(0.05 + double(identity.seed % 200) / 1000.0, 2));
    // These two keys are answered only in LampDrift mode.
    if (key == "30253" || key == "30254") {
        if (!settings.LampDrift())
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                                       QStringLiteral("Option '%1' needs measurement mode LampDrift").arg(key));
        const bool drifting = Fault(TavioFault::LampDrift);
        if (key == "30253")
            return answer(drifting ? QStringLiteral("-0.1500") : Fixed(-0.0002 - double(identity.seed % 8) / 10000.0, 4));
        return answer(drifting ? QStringLiteral("0.99") : QStringLiteral("0.21"));
    }
    // The white reference of the current mode's calibration: P1 for the
    // normal channel, P2 for the second channel of the dual modes.
    const bool dual = settings.Dual();
    // P2 keys are answered only in dual modes; otherwise they fall through to unknown. Without a
    // valid calibration the answer is empty but successful. 59002 is P1's L* minus 0.4, 29143
    // repeats a*, and 29144 is b* plus 0.9.
    if (IsOneOf(key, {"59001", "29141", "29142"}) || (dual && IsOneOf(key, {"59002", "29143", "29144"}))) {
        const auto calibration = ValidCalibration(settings.mode);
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
        const std::optional<UloOutcome> outcome = settings.Set(key, value, identity.MeasurementModes());
        // nullopt from settings means the key cannot be set. GetOption locks the same mutex, so
        // the lock is released before asking it whether the key is at least readable.
        if (!outcome) {
            QString ignored;
            lock.unlock();
            const bool known = GetOption(key, ignored).Ok();
            return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, known ? QStringLiteral("Option '%1' is read-only").arg(key)
                                                                       : QStringLiteral("Unknown option '%1'").arg(key));
        }
        if (!outcome->Ok())
            return *outcome;
    }
    Notify();
    return UloOutcome::Success();
}

// Does nothing unless a session is open. It records the start of each wait and may schedule a
// button press after the configured delay. It consumes DisconnectNextStep and schedules
// Disconnected after DisconnectReactionMs, both through a weak pointer.
void SimulatedTavio::ProgramWaits()
{
    std::weak_ptr<SimulatedTavio> self = weak_from_this();
    {
        QMutexLocker lock(&mutex);
        if (!open)
            return;
        overrides.waitStarts.push_back(Clock::Milliseconds());
        if (overrides.pressAfterWait) {
            scheduler.Schedule(*overrides.pressAfterWait, [self] {
                if (auto tavio = self.lock())
                    tavio->PressButton();
            });
        }
        if (!Fault(TavioFault::DisconnectNextStep))
            return;
        // Erased here, so one pending fault causes one disconnection.
        faults.erase(TavioFault::DisconnectNextStep);
    }
    scheduler.Schedule(DisconnectReactionMs, [self] {
        if (auto tavio = self.lock())
            tavio->Disconnected();
    });
}

} // namespace Bench
} // namespace Kalvex
