#pragma once

#include "DialtoSingleTest.h"

// "Instrument Information": the connection, the identity, firmware,
// calibration data and measurement modes of the instrument in the log; the
// serial number and chip identity kept in the suite for later tests.
class DialtoDeviceInfo : public DialtoSingleTest
{
    Q_OBJECT

public:
    explicit DialtoDeviceInfo(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

    // The mode list with ", " between the names; translated names when user.
    static QString ModeList(const QString& modes, bool user);

private:
    bool Connection();
    bool SerialNumber();
    bool SpectralModuleId();
    bool Firmware();
    bool Supplier();
    bool MeasurementModes();

    QString Separator();
};
