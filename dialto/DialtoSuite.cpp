/*
 * Builds the Dialto test list and holds what those tests share. BuildTests always adds the intro,
 * device information, button position, measurement and calibration tests, then adds the
 * reflectance and emission tests only when the library lists the matching modes. CloseDevice
 * resets every library option. The chip identity is read and written under a mutex because a step
 * sets it while repeat decisions on the worker read it.
 */
#include "DialtoSuite.h"

#include "DeviceTypes.h"
#include "DialtoButtonPosition.h"
#include "DialtoCalibration.h"
#include "DialtoDeviceInfo.h"
#include "DialtoEmission.h"
#include "DialtoLibrary.h"
#include "DialtoMeasurements.h"
#include "DialtoReflectance.h"
#include "TestIntro.h"

#include <memory>

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

DialtoSuite::DialtoSuite(QObject* parentWidget, const QString& devicePath)
    : TestSuite(tr("Dialto Tests"), "Dialto Tests", tr("Dialto"), parentWidget)
{
    // The library finds its instrument itself; the path only chose the suite.
    Q_UNUSED(devicePath);
}

void DialtoSuite::BuildTests()
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<DialtoDeviceInfo>(this));
    AddTest(std::make_shared<DialtoButtonPosition>(this));
    AddTest(std::make_shared<DialtoMeasurements>(this));
    AddTest(std::make_shared<DialtoCalibration>(this));
    const QString modes = DialtoLibrary::Instance().GetOption("AvailableMeasurementModes");
    // contains searches the whole option text, so "SingleReflectance;ScanningReflectance" adds the
    // reflectance test but not the emission test.
    if (modes.contains("SingleReflectance"))
        AddTest(std::make_shared<DialtoReflectance>(this));
    if (modes.contains("SingleEmission"))
        AddTest(std::make_shared<DialtoEmission>(this));
}

void DialtoSuite::CloseDevice()
{
    DialtoLibrary::Instance().SetOption("Reset", "All");
}

QString DialtoSuite::ChipIdentity() const
{
    QMutexLocker lock(&mutex);
    return chipIdentity;
}

void DialtoSuite::SetChipIdentity(const QString& chip)
{
    QMutexLocker lock(&mutex);
    chipIdentity = chip;
}

QStringList DialtoConnectedDevicePaths()
{
    return ConnectedDevicePaths(DeviceTypes::Dialto);
}
