#pragma once

#include "TestSuite.h"
#include "ombrix/UloSdk.h"

#include <QStringList>

#include <atomic>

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

    // The run's session with the instrument: opened by the open test, gone
    // for the rest of the run once the instrument has left the bus.
    void MarkOpened() { opened = true; }
    bool WasOpened() const { return opened; }
    void MarkLeft() { left = true; }
    bool HasLeft() const { return left; }

    // 'A' to 'D' show the pictures of the first instrument generation.
    bool IsFirstGeneration() const { return HardwareRevision >= 'A' && HardwareRevision <= 'D'; }

protected:
    void FindDeviceHandle(const QString& devicePath);

private:
    std::atomic<bool> opened{false};
    std::atomic<bool> left{false};
};

// Paths of the Tavio instruments that are connected and not open elsewhere,
// in the library's order.
QStringList UloConnectedDevicePaths();
