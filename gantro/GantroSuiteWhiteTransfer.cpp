#include "GantroSuiteWhiteTransfer.h"

#include "GantroWhiteTransfer.h"
#include "TestIntro.h"

#include <memory>

GantroSuiteWhiteTransfer::GantroSuiteWhiteTransfer(QObject* parentWidget, const QString& devicePath)
    : UloSuite(tr("Gantro White Transfer"), "Gantro White Transfer", parentWidget, devicePath), tablePath(devicePath)
{
    deviceName = "Gantro";
    // The transfer finds the table and the Tavio itself, step by step.
    DeviceHandle = 0;
}

void GantroSuiteWhiteTransfer::BuildTests()
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<GantroWhiteTransfer>(this));
}
