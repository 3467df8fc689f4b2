#include "Lumeno2Suite.h"

#include "DeviceTypes.h"
#include "Lumeno2.h"
#include "Lumeno2DeviceInfo.h"
#include "Lumeno2Emission.h"
#include "TestIntro.h"

Lumeno2Suite::Lumeno2Suite(QObject* parentWidget, const QString& devicePath)
    : TestSuite(tr("Lumeno Tests"), "Lumeno Tests", tr("Lumeno"), parentWidget), devicePath(devicePath)
{
}

void Lumeno2Suite::BuildTests()
{
    {
        QMutexLocker lock(&deviceMutex);
        device = std::make_shared<Lumeno2>();
    }
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<Lumeno2DeviceInfo>(this));
    AddTest(std::make_shared<Lumeno2Emission>(this));
}

void Lumeno2Suite::CloseDevice()
{
    std::shared_ptr<Lumeno2> released;
    {
        QMutexLocker lock(&deviceMutex);
        released.swap(device);
    }
    // The last holder's release closes the instrument, outside the lock.
}

std::shared_ptr<Lumeno2> Lumeno2Suite::Device()
{
    QMutexLocker lock(&deviceMutex);
    return device;
}

bool Lumeno2Suite::StillConnected()
{
    if (left)
        return false;
    // A path still listed may belong to an instrument that went and came
    // back between two looks: its session tells.
    if (!devicePath.isEmpty() && !ConnectedDevicePaths().contains(devicePath))
        left = true;
    else if (const std::shared_ptr<Lumeno2> instrument = Device(); instrument && instrument->SessionLost())
        left = true;
    return !left;
}

QStringList Lumeno2Suite::ConnectedDevicePaths()
{
    return ::ConnectedDevicePaths(DeviceTypes::Lumeno);
}
