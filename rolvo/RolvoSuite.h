#pragma once

#include "TestSuite.h"

#include <QStringList>

#include <atomic>

// The suite for a Rolvo chart reader: the general information, then the
// reader's identity, its chart sensor and its carriage. The reader is named
// by its device path in every library call; the information test opens it
// and the suite releases it when the run closes.
class RolvoSuite : public TestSuite
{
    Q_OBJECT

public:
    RolvoSuite(QObject* parentWidget, const QString& devicePath);

    void BuildTests() override;
    void CloseDevice() override;

    QString DevicePath() const { return devicePath; }

    // The run's session with the reader: opened by the information test,
    // gone for the rest of the run once the reader has left the bus.
    void MarkOpened() { opened = true; }
    bool WasOpened() const { return opened; }
    void MarkLeft() { left = true; }
    bool HasLeft() const { return left; }

private:
    const QString devicePath;
    std::atomic<bool> opened{false};
    std::atomic<bool> left{false};
};

// Paths of the connected Rolvo readers, in the order the bus lists them.
QStringList RolvoConnectedDevicePaths();
