/*
 * Lists the Rolvo run's tests in the order they run and releases the reader when the run closes,
 * but only if the information test opened it.
 */
#include "RolvoSuite.h"

#include "DeviceTypes.h"
#include "RolvoLibrary.h"
#include "RolvoTestCarriage.h"
#include "RolvoTestChartSensor.h"
#include "RolvoTestInfo.h"
#include "TestIntro.h"

#include <memory>

RolvoSuite::RolvoSuite(QObject* parentWidget, const QString& devicePath)
    : TestSuite(tr("Rolvo Tests"), "Rolvo Tests", tr("Rolvo"), parentWidget), devicePath(devicePath)
{
}

void RolvoSuite::BuildTests()
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<RolvoTestInfo>(this));
    AddTest(std::make_shared<RolvoTestChartSensor>(this));
    AddTest(std::make_shared<RolvoTestCarriage>(this));
}

void RolvoSuite::CloseDevice()
{
    // Clearing and reading the flag in one step means a repeated call sends no second Close.
    if (!opened.exchange(false))
        return;
    const QByteArray path = devicePath.toUtf8();
    Ombrix::DeviceDriver::Rolvo::RolvoLibrary::Instance().SetOption(path.constData(), "Connection", "Close");
}

QStringList RolvoConnectedDevicePaths()
{
    return ConnectedDevicePaths(DeviceTypes::Rolvo);
}
