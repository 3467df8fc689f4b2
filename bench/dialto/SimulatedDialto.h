#pragma once

#include "DialtoSdk.h"
#include "ScreenProbe.h"
#include "SimulatedInstrument.h"

#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace Kalvex {
namespace Bench {

// Where the person has put the instrument; the dial decides what its
// aperture looks at (down: what it stands on; calibration: its own tile).
enum class DialtoPlacement { InHand, WhiteTile, Screen };

// The dial's positions, as the program numbers them.
enum class DialPosition { Substrate = 0, Calibration = 1, Projector = 2, Ambient = 3 };

// Faults the bench can give a Dialto (DialtoFaults() tells each); each stays
// until switched off, except Disconnect, which pulls the cable once at the
// next step.
enum class DialtoFault { NoisySensor, LedOutOfRange, OtherChip, ShortScan, StuckButton, WrongDial, Disconnect };
const FaultTable<DialtoFault>& DialtoFaults();

// One simulated Dialto, white or black edition: its dial and button as the
// person operates them, its LED data, chip and sensor, and the answers it
// gives the stand-in library. Thread-safe; events go to the sink given at
// construction (any thread).
class SimulatedDialto : public SimulatedInstrument
{
    Q_OBJECT

public:
    // Clock milliseconds of the instrument's work.
    static constexpr qint64 CalibrationMs = 800;
    static constexpr qint64 MeasurementMs = 120;
    // How long a person's press keeps the button down.
    static constexpr qint64 PressMs = 150;

    using EventSink = std::function<void(int event)>;

    // firmware: its version text as given; empty: the one of its edition.
    SimulatedDialto(const QString& benchId, const QString& serial, bool white, EventSink sink,
                    const QString& firmware = QString());
    ~SimulatedDialto() override;

    QString Serial() const { return serial; }
    bool IsWhite() const { return white; }
    QString GivenFirmware() const { return givenFirmware; }
    QString StateText() const override;

    const FaultSwitches& Faults() const override { return DialtoFaults(); }
    static QString PositionName(DialPosition position); // "down", "calibration", "projector", "ambient"
    static bool PositionFromName(const QString& name, DialPosition* position);

    // The person's hands.
    void Hold();     // presses the button and keeps it down
    void Release();
    void Click();    // down and up at once; the advanced button mode reports "button was pressed"
    // Turns the dial to a position at once, with a dial event per position passed.
    void TurnTo(DialPosition position);
    void Place(DialtoPlacement placement);
    void HangOnScreen(const QPoint& global);

    void SetFault(DialtoFault fault, bool on);
    bool HasFault(DialtoFault fault) const { return UnderLock(mutex, [&] { return faults.count(fault) != 0; }); }
    // Fires (and clears) the Disconnect fault; true when it did.
    bool TakeDisconnect();
    // Replaces the answer to an option the instrument reports (tests).
    void OverrideOption(const QString& key, const QString& value) { UnderLock(mutex, [&] { overrides[key] = value; }); }
    void ClearOverrides() { UnderLock(mutex, [&] { overrides.clear(); }); }

    DialPosition Dial() const { return Locked(mutex, dial); }
    bool ButtonDown() const { return Locked(mutex, down); }
    DialtoPlacement Placement() const { return Locked(mutex, placement); }

    // Library side.
    QString Option(const QString& key) const;
    int DialCode() const;
    // advanced: "UseAdvancedButtonPressMode" is on. Reading takes the
    // remembered press.
    int ButtonState(bool advanced);
    std::array<uint8_t, 8> ChipBytes(bool rawChannel) const;
    QString ChipText() const;
    int Calibrate(const QString& mode, QString* error);
    // Spot values (Lab or XYZ by mode) or a counted scan's sample count.
    int Measure(const QString& mode, bool ignorePosition, int countedScans, std::array<float, 3>* values,
                int* samples, QString* error);
    int RawScans(bool lit, int32_t ticks, int asked, int32_t* delivered, int32_t** buffers, QString* error);

protected:
    void SetFaultValue(int value, bool on) override { SetFault(DialtoFault(value), on); }
    bool FaultValue(int value) const override { return HasFault(DialtoFault(value)); }

private:
    void Emit(int event);
    double Noise(double sigma); // under the lock

    const bool white;
    const QString givenFirmware;
    EventSink sink;

    mutable QMutex mutex; //!< Guards everything below.
    DialPosition dial = DialPosition::Calibration;
    bool down = false;
    bool pressedSinceQuery = false;
    DialtoPlacement placement = DialtoPlacement::InHand;
    QPoint screenPosition;
    std::set<DialtoFault> faults;
    std::set<QString> calibrated;
    std::map<QString, QString> overrides;
    double lampTemperature = 1850;
    std::mt19937 random;
};

} // namespace Bench
} // namespace Kalvex
