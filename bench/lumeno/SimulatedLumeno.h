#pragma once

#include "SimulatedInstrument.h"
#include "VirtualBus.h"

#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <set>
#include <vector>

namespace Kalvex {
namespace Bench {

// Where the person has put the colorimeter.
enum class LumenoPlacement {
    Loose,   // in the hand or lying on its back: the room's light reaches the sensor
    Covered, // lying on a plan surface, the sensor against it: dark
    Screen,  // hanging on the screen at a position: it sees what the screen shows there
};

// What can go wrong with a Lumeno on the bench (LumenoFaults() tells each).
enum class LumenoFault { AccessRefused, RefreshUnmeasurable, DriftingSensor, DisconnectMeasuring };
const FaultTable<LumenoFault>& LumenoFaults();

// One simulated Lumeno colorimeter. The toolkit stand-in calls the requests
// below on the program's thread; the person (panel, scenario player, the
// automatic operator, tests) moves it and switches its faults. What it
// answers comes from where it is and what the screen really shows under it
// (ScreenProbe), and from what the program did before: a measurement needs
// the calibration that the instrument's version calls for.
//
// Its bench revision tells the model: "2..." is a second-version instrument,
// any other a first-version one; "Solo" in it makes it the light edition,
// which opens only with the light-edition access code.
class SimulatedLumeno : public SimulatedInstrument
{
    Q_OBJECT

public:
    explicit SimulatedLumeno(const VirtualInstrument& instrument);

    bool IsVersion2() const { return version2; }
    bool IsLightEdition() const { return lightEdition; }
    QString FirmwareVersion() const;
    int SerialNumber() const { return serialNumber; }

    // The bus.
    // On the bus at this path in its n-th appearance, or gone; a new
    // appearance loses the session also when no one saw it gone.
    void SetPresent(bool present, const QString& path, int enumeration);
    bool IsPresent() const { return Locked(mutex, present); }
    QString DevicePath() const { return Locked(mutex, path); }

    // The person.
    void Place(LumenoPlacement where);
    // Hangs it on the screen where the program shows its measurement target
    // (else in the middle of its front window).
    void HangOnScreen();
    void HangOnScreenAt(const QPoint& global);
    LumenoPlacement Placement() const { return Locked(mutex, placement); }
    QPoint ScreenPosition() const { return Locked(mutex, screenPosition); }
    void SetFault(LumenoFault fault, bool on);
    bool Fault(LumenoFault fault) const { return UnderLock(mutex, [&] { return faults.count(fault) > 0; }); }
    // What it sees and did, for the panel.
    QString StateText() const override;

    // The toolkit's requests (the program's thread). Statuses of
    // ombrix/LumenoToolkit.h.
    int Open(const char* accessCode, char* version);
    void Close();
    bool IsOpen() const { return Locked(mutex, open); }
    bool Supports(int function) const;
    int SelectCalibration(bool lcd);
    int CalibrateDarkCurrent();
    int MeasureRefreshRate(double* frequency);
    int MeasureYxy(double* Yxy);
    // The calibration the program chose since it opened the instrument
    // (kept after it closed): 1 LCD, 0 CRT, -1 none.
    int SelectedCalibration() const { return Locked(mutex, selectedCalibration); }

    const FaultSwitches& Faults() const override { return LumenoFaults(); }

protected:
    void SetFaultValue(int value, bool on) override { SetFault(LumenoFault(value), on); }
    bool FaultValue(int value) const override { return Fault(LumenoFault(value)); }

private:
    // The light (XYZ, cd/m²) reaching the sensor where it is now; looks at
    // the screen outside the lock.
    std::array<double, 3> LightNow();
    // A request that needs an open session: 0, or why not.
    int SessionProblem() const;
    int Finish(qint64 ms); // waits out a call's duration; VRN_ERR_DISCONNECTED when it left meanwhile

    const bool version2;
    const bool lightEdition;
    const QString givenFirmware; // empty: the one of its version
    const int serialNumber;

    mutable QMutex mutex; //!< Guards every member below.
    bool present = true;
    int appearance = 0;
    QString path;
    LumenoPlacement placement = LumenoPlacement::Loose;
    QPoint screenPosition;
    std::set<LumenoFault> faults;
    bool open = false;
    bool lost = false;              // the session ended because it left the bus
    bool lcdCalibration = true;
    int selectedCalibration = -1;
    bool darkCalibrated = false;
    bool integrationTimeSet = false;
    int measurementsSinceCalibration = 0;
    QString lastSeen;
};

} // namespace Bench
} // namespace Kalvex
