/*
 * Builds the Gantro suite around the library handle whose table device path matches the path it
 * was given, and queues the table tests in a fixed order. GantroConnectedDevicePaths lists the
 * candidate paths by each handle's TablePresent status bit.
 */
#include "GantroSuite.h"

#include "GantroTable.h"
#include "GantroTestInfo.h"
#include "GantroTestMeasure.h"
#include "GantroTestMount.h"
#include "GantroTestMove.h"
#include "GantroTestOpen.h"
#include "TestIntro.h"
#include "UloLibrary.h"
#include "UloSingleTest.h"

#include <memory>
#include <vector>

using Ombrix::DeviceDriver::Ulo::UloLibrary;

GantroSuite::GantroSuite(QObject* parentWidget, const QString& devicePath)
    : UloSuite(tr("Gantro Tests"), "Gantro Tests", parentWidget, devicePath)
{
    deviceName = "Gantro";
    // The base looked for a Tavio's path; the table is known by its own.
    DeviceHandle = 0;
    // When no handle matches, DeviceHandle stays 0, and GantroTestOpen's Connection step then
    // throws.
    for (ULO_Handle handle : UloDeviceHandles()) {
        // Two handles claiming one table: the later one is the current one.
        if (UloDeviceOption(handle, "ULOT_DevicePath") == devicePath)
            DeviceHandle = handle;
    }
}

void GantroSuite::BuildTests()
{
    // Order matters: Mount puts the Tavio on the table before Move and Measure drive the carriage
    // and measure with it.
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<GantroTestOpen>(this));
    AddTest(std::make_shared<GantroTestInfo>(this));
    AddTest(std::make_shared<GantroTestMount>(this));
    AddTest(std::make_shared<GantroTestMove>(this));
    AddTest(std::make_shared<GantroTestMeasure>(this));
}

QStringList GantroConnectedDevicePaths()
{
    UloLibrary& ulo = UloLibrary::Instance();
    QStringList paths;
    for (ULO_Handle handle : UloDeviceHandles()) {
        if (ulo.GetConnectionStatus(handle) & Gantro::TablePresent)
            paths << UloDeviceOption(handle, "ULOT_DevicePath");
    }
    return paths;
}
