#pragma once

#include "TestSuite.h"

#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>

class Lumeno2;

// The suite for a Lumeno colorimeter: the general information, then the
// instrument's information and its emission test. It holds the instrument
// for the run; the information test opens it, CloseDevice() lets go of it.
class Lumeno2Suite : public TestSuite
{
    Q_OBJECT

public:
    Lumeno2Suite(QObject* parentWidget, const QString& devicePath = QString());

    void BuildTests() override;
    void CloseDevice() override;

    // A copy of the instrument's pointer, so it lives while a step uses it;
    // empty before BuildTests() and after CloseDevice().
    std::shared_ptr<Lumeno2> Device();

    // Whether the instrument the run started with is still on the bus with
    // the session the run opened. The toolkit reports no departures, so
    // discovery and the session are asked; once it has gone it stays gone
    // for the run: what comes back would need a new session.
    bool StillConnected();
    bool HasLeft() const { return left; }

    // The Lumeno instruments connected now, in the order found.
    static QStringList ConnectedDevicePaths();

private:
    QString devicePath;
    QMutex deviceMutex; //!< Guards device: the GUI thread may ask while the worker closes.
    std::shared_ptr<Lumeno2> device;
    std::atomic<bool> left{false};
};
