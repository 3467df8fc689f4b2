#pragma once

#include "ScreenProbe.h"
#include "SimulatedInstrument.h"
#include "TavioIdentity.h"
#include "TavioMemoryImage.h"
#include "TavioOptics.h"
#include "TavioOverrides.h"
#include "TavioSettings.h"
#include "TavioStrokes.h"
#include "UloOutcome.h"

#include "ombrix/UloSdk.h"

#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWaitCondition>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Kalvex {
namespace Bench {

class BenchScheduler;

// Where the person has put the instrument.
// (A Gantro's white reference lies beside the table, on its height wheel.)
enum class TavioPlacement { InHand, WhiteTile, Screen, Ruler, GantroWhiteReference };

// Faults the bench can give an instrument. Each stays until switched off,
// except DisconnectNextStep, which fires once.
// What can go wrong with a Tavio on the bench (TavioFaults() tells each).
enum class TavioFault {
    InUse, Corrupted, OffTile, UsbPower, DarkOffset, NoisySensor, WeakLamp, LampDrift, SlowLampDrift,
    EmissionChannelSwap, FrozenScreen, DisconnectNextStep,
};
const FaultTable<TavioFault>& TavioFaults();

// One simulated Tavio (or Vistro): what it is, where it lies, what is wrong
// with it, and how it answers the library. The person's actions (Place,
// PressButton, SlideAlongRuler, Plug, Unplug) come from the bench panel,
// tests or the automatic operator; the requests come from the stand-in
// library on the program's threads. Everything is thread-safe. Durations
// (calibrating, a lamp restoration, a slide) pass at the speed of
// Kalvex::Clock.
//
// Its work is spread by concern: the person's hands (SimulatedTavioPerson.cpp),
// the screen it hangs on (SimulatedTavioScreen.cpp), the session's library
// requests (SimulatedTavioSession.cpp), measuring (SimulatedTavioMeasuring.cpp)
// and the memory (SimulatedTavioMemory.cpp); what they share is here and in
// SimulatedTavio.cpp.
class SimulatedTavio : public SimulatedInstrument, public std::enable_shared_from_this<SimulatedTavio>
{
    Q_OBJECT

public:
    // Clock milliseconds the instrument spends on its work.
    static constexpr qint64 CalibrationMs = 1200;
    static constexpr qint64 MeasurementMs = 300;
    static constexpr qint64 LampRestorationMs = 40000;
    static constexpr qint64 ButtonPressMs = 150;
    static constexpr double SlideSpeed = 0.5; // metres per second
    // A calibration stays valid this long.
    static constexpr qint64 CalibrationLifetimeS = 1800;
    // A lamp restoration comes due on every this many precision calibrations.
    static constexpr int LampRestorationInterval = 40;
    static constexpr int SampleCount = 134;

    // events: where its device events go (event code); scheduler: runs the
    // ends of its timed actions.
    SimulatedTavio(TavioIdentity identity, std::function<void(uint32_t)> events, BenchScheduler& scheduler);
    ~SimulatedTavio() override;

    const TavioIdentity& Identity() const { return identity; }

    // Presence on the virtual bus, kept up to date by TavioBench.
    bool IsPresent() const { return Locked(mutex, present); }
    std::string Path() const { return Locked(mutex, path); }
    // The Gantro it is mounted on; empty if none.
    QString Table() const { return Locked(mutex, table); }
    void SetPresence(bool present, const std::string& path, const QString& table);

    // --- The person ---
    // Placing it on the screen hangs it where a person would: on the
    // measurement target the program shows, else in the middle of the
    // program's front window (see ScreenProbe::WhereToHang).
    void Place(TavioPlacement placement);
    TavioPlacement Placement() const { return Locked(mutex, placement); }
    // Puts it on the white reference of the table it stands beside (see
    // GantroBench::TableBeside); in the hand when there is no table.
    void PlaceOnWhiteReference();
    // Hangs it on the screen with its aperture at this global position.
    void HangOnScreen(const QPoint& global);
    // Where its aperture is while it hangs on the screen (global coordinates).
    QPoint ScreenPosition() const { return Locked(mutex, screenPosition); }
    // A short press of the measurement button.
    void PressButton();
    // Presses and holds the button, slides from the left end of the ruler
    // by metres to the right and back, and releases. durationMs < 0: at
    // the usual speed.
    void SlideAlongRuler(double metres, qint64 durationMs = -1);
    // The button is held (a press or a slide is under way).
    bool ButtonHeld() const { return UnderLock(mutex, [&] { return strokes.Held(); }); }
    // Through the virtual bus; false for an instrument no longer on it.
    bool Unplug();
    bool Plug();

    // --- The bench's faults ---
    void SetFault(TavioFault fault, bool on);
    bool HasFault(TavioFault fault) const { return UnderLock(mutex, [&] { return Fault(fault); }); }
    const FaultSwitches& Faults() const override { return TavioFaults(); }
    // Makes the next precision calibration restore the lamp.
    void ScheduleLampRestoration();

    // --- Overrides for tests (kept until cleared, not by ResetSession) ---
    // The option (name or number, as the library passes it) answers this
    // value while the instrument is open; nullopt removes the override.
    void SetOptionOverride(const QString& key, std::optional<QString> value);
    void ClearOverrides() { UnderLock(mutex, [&] { overrides.Clear(); }); }
    // Every raw sensor sample reads exactly this count (a stuck sensor):
    // no dark pattern, no light, no noise. nullopt: the usual readings.
    void SetRawLevel(std::optional<int32_t> counts) { UnderLock(mutex, [&] { overrides.rawLevel = counts; }); }
    // Successive raw sensor readings return these samples exactly, one
    // vector per reading, starting again after the last (a known noise);
    // empty: the usual readings. SetRawLevel takes precedence.
    void SetRawReadings(std::vector<std::vector<int32_t>> readings);
    // Successive reflectance measurements read exactly these L*, a*, b*
    // (in "CIELab"), the last one repeating; empty: the usual readings.
    void SetReflectanceReadings(std::vector<Lab> readings);
    // The next readings of the ruler positions (after a press or a slide)
    // return exactly these metres; nullopt: the positions of the slide.
    void SetRulerPositions(std::optional<std::vector<float>> positions);
    // Each time the program starts waiting for the person (registers its
    // event handler while the instrument is open), the button is pressed
    // exactly this many clock ms later; nullopt: no such press.
    void SetPressAfterWait(std::optional<qint64> clockMs);
    bool LampRestorationDue() const { return Locked(mutex, restorationRequested); }

    // --- What it recorded (cleared by ClearOverrides) ---
    using Trigger = TavioOverrides::Trigger;
    std::vector<Trigger> Triggers() const { return Locked(mutex, overrides.triggers); }
    // Clock ms of each time the program started waiting (registered its handler).
    std::vector<qint64> WaitStarts() const { return Locked(mutex, overrides.waitStarts); }

    // --- What it shows ---
    bool IsOpen() const { return Locked(mutex, open); }
    QString MeasurementMode() const { return Locked(mutex, settings.mode); }
    QString StateText() const override;
    // The library has reset: settings back to their defaults, the noise
    // starts again from the instrument's seed.
    void ResetSession();

    // --- Requests from the stand-in library ---
    UloOutcome Open();
    UloOutcome Close();
    UloOutcome GetOption(const QString& key, QString& value) const;
    UloOutcome SetOption(const QString& key, const QString& value);
    UloOutcome Calibrate();
    UloOutcome TriggerMeasurement();
    // The last measurement's three values in the colour space set.
    UloOutcome TriStimulus(std::vector<float>& values) const;
    // Its TavioOptics::SpectrumSize spectral values.
    UloOutcome Spectrum(std::vector<float>& values) const;
    UloOutcome MemoryDescriptor(ULO_MemoryDescriptor& descriptor) const;
    UloOutcome ReadMemory(QByteArray& image) const;
    // Writes the whole memory, page by page on the clock. An intact image
    // of this instrument heals damaged memory (the corrupted fault goes
    // off); anything else, or a write cut short by the cable, leaves it
    // damaged. written: the bytes that reached the memory.
    UloOutcome WriteMemory(const QByteArray& image, uint32_t& written);
    // Starts with this memory, as if it had always held it (a report's
    // stored data replayed): damaged, or another instrument's, it refuses
    // to open as the written one would.
    void LoadMemory(const QByteArray& image);
    // Clock ms to write one page of memory.
    static constexpr qint64 PageWriteMs = 12;
    UloOutcome SensorSamples(float integrationTime, std::vector<int32_t>& samples);
    // Positions in metres along the ruler, one per integration time, of the
    // last slide; waits for a slide under way to end.
    UloOutcome RulerPositions(float integrationTime, std::vector<float>& positions);
    // The program waits for the person (it registered an event handler).
    void ProgramWaits();

protected:
    void SetFaultValue(int value, bool on) override { SetFault(TavioFault(value), on); }
    bool FaultValue(int value) const override { return HasFault(TavioFault(value)); }

private:
    struct Calibration
    {
        qint64 at = 0; // clock ms
        Lab white;
        int measurementsSince = 0;
    };
    struct Reading
    {
        Xyz xyz;
        bool emission = false;
        std::optional<Lab> exactLab; // a reading set by a test, returned as it stands
    };

    // Guarded helpers (the lock is held).
    UloOutcome CheckOpen() const;
    // Open, with a measurement to read.
    UloOutcome CheckReading() const;
    UloOutcome NotPresent() const;
    UloOutcome MemoryAccess() const;
    // Keeps the image as its memory; damaged unless intact and its own (under the lock).
    void Hold(const QByteArray& image, const char* how);
    bool Fault(TavioFault fault) const { return faults.count(fault) != 0; }
    // Takes the instrument's time, with the lock released meanwhile; false
    // when it was unplugged meanwhile.
    bool Spend(QMutexLocker<QMutex>& lock, qint64 ms);
    // Spend, and still open afterwards.
    UloOutcome Work(QMutexLocker<QMutex>& lock, qint64 ms);
    // DisconnectNextStep: pulls the cable (with the lock released) and
    // answers 12 when it is due, else success.
    UloOutcome CableCheck(QMutexLocker<QMutex>& lock);
    // An integration time it can sample for, and CableCheck.
    UloOutcome ReadyToSample(QMutexLocker<QMutex>& lock, float integrationTime);
    UloOutcome Disconnected();
    // Open, in a mode that works (not LampDrift) with the power it needs, cable in.
    UloOutcome ReadyToWork(QMutexLocker<QMutex>& lock, const QString& lampDriftRefusal);
    // Reflectance needs the lamp, which a weak USB port cannot light.
    UloOutcome LampPower(bool emission) const;
    std::optional<Calibration> ValidCalibration(const QString& mode) const;
    Lab SurfaceUnderAperture() const;
    // What it measures: view is what the screen shows under it (only looked
    // at while it hangs on the screen).
    Xyz LightUnderAperture(const std::optional<ScreenProbe::View>& view) const;
    // Looks at the screen under the aperture, with the lock released.
    std::optional<ScreenProbe::View> LookAtScreen(QMutexLocker<QMutex>& lock);
    int MeasuredIntegrationTime() const;
    // The colour as one reading sees it.
    Lab Jitter(const Lab& lab, double sd);
    QString Serial() const;
    void StartStroke(double distance, qint64 durationMs);
    void EndStroke(quint64 number);
    void Notify();

    const TavioIdentity identity;
    const std::function<void(uint32_t)> events;
    BenchScheduler& scheduler;

    mutable QMutex mutex; //!< Guards every member below.
    QWaitCondition stateChanged; // presence, strokes
    bool present = false;
    std::string path;
    QString table;
    bool open = false;
    bool lost = false; // left while open: the session is gone until opened again
    TavioPlacement placement = TavioPlacement::WhiteTile;
    Lab whiteReference; // what lies under it on a Gantro's white reference
    QPoint screenPosition;
    std::optional<ScreenProbe::View> frozenView; // FrozenScreen: what the screen keeps showing
    std::set<TavioFault> faults;
    std::optional<QByteArray> storedImage; // what the last write left in the memory
    bool restorationRequested = false;
    int precisionCalibrations = 0;

    TavioSettings settings; // the session's
    std::map<QString, Calibration> calibrations; // by measurement mode
    std::optional<Reading> lastReading;
    SeededNoise noise;
    std::vector<double> darkPattern; // each pixel's dark level at 20 ms
    TavioOverrides overrides;
    TavioMemoryImage::Counters counters; // what its memory counts: measurements, lamp time
    TavioStrokes strokes;
};

} // namespace Bench
} // namespace Kalvex
