#pragma once

#include "TestSuite.h"
#include "ombrix/UloSdk.h"

#include <QStringList>

// The suite for a Tavio (and the base of the lamp and scanning-table
// suites): finds the library handle of the chosen instrument and closes it
// when the run ends.
class UloSuite : public TestSuite
{
    Q_OBJECT

public:
    UloSuite(QObject* parentWidget, const QString& devicePath);
    UloSuite(const QString& userName, const QString& developerName, QObject* parentWidget,
             const QString& devicePath);

    void BuildTests() override;
    void CloseDevice() override;

    ULO_Handle DeviceHandle = 0;
    char HardwareRevision = 0;

    // 'A' to 'D' show the pictures of the first instrument generation.
    bool IsFirstGeneration() const { return HardwareRevision >= 'A' && HardwareRevision <= 'D'; }

protected:
    void FindDeviceHandle(const QString& devicePath);
};

// Paths of the Tavio instruments that are connected and not open elsewhere,
// in the library's order.
QStringList UloConnectedDevicePaths();
