/*
 * Builds the Tavio test run and ties it to one instrument. The constructor finds the chosen device
 * path among the library's handles. The tests use DeviceHandle, and CloseDevice() releases it when
 * the run ends. When no handle matches, DeviceHandle stays 0, and tests that call
 * RequireOpenDevice() throw.
 */
#include "UloSuite.h"

#include "TestIntro.h"
#include "UloLibrary.h"
#include "UloSingleTest.h"
#include "UloTestButton.h"
#include "UloTestEmission.h"
#include "UloTestInfo.h"
#include "UloTestNoise.h"
#include "UloTestOpen.h"
#include "UloTestReflectance.h"
#include "UloTestZebra.h"

#include <QCoreApplication>

#include <memory>

using Ombrix::DeviceDriver::Ulo::UloLibrary;

UloSuite::UloSuite(QObject* parentWidget, const QString& devicePath)
    : UloSuite(tr("Tavio Tests"), "Tavio Tests", parentWidget, devicePath)
{
}

UloSuite::UloSuite(const QString& userName, const QString& developerName, QObject* parentWidget,
                   const QString& devicePath)
    : TestSuite(userName, developerName, tr("Tavio"), parentWidget)
{
    FindDeviceHandle(devicePath);
}

void UloSuite::FindDeviceHandle(const QString& devicePath)
{
    for (ULO_Handle handle : UloDeviceHandles()) {
        // The first handle whose DevicePath matches is used. An unreadable option reads as empty,
        // so it matches only an empty path.
        if (UloDeviceOption(handle, "DevicePath") == devicePath) {
            DeviceHandle = handle;
            return;
        }
    }
}

void UloSuite::BuildTests()
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<UloTestOpen>(this));
    AddTest(std::make_shared<UloTestInfo>(this));
    // The button test runs twice, before and after the emission test.
    AddTest(std::make_shared<UloTestButton>(this));
    AddTest(std::make_shared<UloTestEmission>(this));
    AddTest(std::make_shared<UloTestButton>(this));
    AddTest(std::make_shared<UloTestNoise>(this));
    AddTest(std::make_shared<UloTestReflectance>(this));
    AddTest(std::make_shared<UloTestZebra>(this));
}

void UloSuite::CloseDevice()
{
    if (DeviceHandle != 0)
        UloLibrary::Instance().CloseDevice(DeviceHandle);
    // Zeroed in both cases, so a second call closes nothing.
    DeviceHandle = 0;
}

QStringList UloConnectedDevicePaths()
{
    UloLibrary& ulo = UloLibrary::Instance();
    QStringList paths;
    for (ULO_Handle handle : UloDeviceHandles()) {
        // Only the exact connected status counts; an instrument whose status is open is left out.
        if (ulo.GetConnectionStatus(handle) == ULO_STATUS_CONNECTED)
            paths << UloDeviceOption(handle, "DevicePath");
    }
    return paths;
}
