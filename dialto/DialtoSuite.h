#pragma once

#include "TestSuite.h"

#include <QMutex>
#include <QStringList>

// The suite for a Dialto dial spectrophotometer. The library drives one
// instrument and needs no opening; the suite holds what its tests share:
// the chip identity read by the information test and the picture variant of
// the position dialog.
class DialtoSuite : public TestSuite
{
    Q_OBJECT

public:
    DialtoSuite(QObject* parentWidget, const QString& devicePath);

    void BuildTests() override;
    // Returns the library's options to their defaults.
    void CloseDevice() override;

    QString ChipIdentity() const;
    void SetChipIdentity(const QString& chip);

    // The white instrument pictures in the position and emission dialogs.
    bool isWhite = true;

private:
    mutable QMutex mutex; //!< Guards chipIdentity (read by repeat decisions on the worker, set by a step).
    QString chipIdentity;
};

// Paths of the connected Dialto instruments, in the order found.
QStringList DialtoConnectedDevicePaths();
