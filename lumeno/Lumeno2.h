#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <vector>

// The Lumeno colorimeter as the tests use it: the few calls of the maker's
// toolkit (Vornic) they need. Every toolkit failure throws CheckerException
// with a fixed message, which fails the running step. Destroying the object
// closes the instrument.
class Lumeno2 : public QObject
{
    Q_OBJECT

public:
    // The toolkit's access codes, tried in this order: four ASCII letters,
    // not terminated.
    static constexpr char StandardAccessCode[4] = {'K', 'o', 'P', 'd'};
    static constexpr char LightEditionAccessCode[4] = {'H', 'o', 'z', 'e'};

    Lumeno2();
    ~Lumeno2() override;

    // Opens the instrument with the standard code, else with the light
    // edition's. Throws "Can't open Lumeno2 (code %1)" with the second
    // status when neither is accepted; nothing changes then.
    void Open();
    QString DevicePath() const;
    QString SerialNumber() const;
    QString Firmware() const { return firmware; }
    bool IsLightEdition() const { return isLightEdition; }
    bool IsVersion2() const;
    // Chooses the calibration for the screen type and calibrates what the
    // instrument needs: its dark current, else a CRT's refresh rate.
    void Calibrate(bool isLCD);
    // One measurement as X, Y, Z.
    std::vector<float> MeasureXYZ();

    // Whether the session opened by Open() is gone: the instrument left the
    // bus, however briefly. What the toolkit answered so far tells, else
    // the toolkit is asked for the open instrument's path. Once gone, gone
    // for good: an instrument that came back belongs to no session of ours.
    bool SessionLost();

    // The toolkit's revision text; empty without a toolkit. Needs no instrument.
    static QString ToolkitRevision();

    // X, Y, Z of a measured Y, x, y. A black that reads Y = 0 is (0, 0, 0);
    // a chromaticity y of 0 or less with light measured, or anything not
    // finite, cannot be converted and throws.
    static std::vector<float> XYZFromYxy(double Y, double x, double y);

private:
    // Notes a status that tells of a lost session; returns it unchanged.
    int Noted(int status);

    QString firmware;
    bool isLightEdition = false;
    bool opened = false;
    std::atomic<bool> sessionLost{false};
};
