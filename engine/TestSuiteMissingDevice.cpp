/*
 * Used when the chosen instrument is not connected. The constructor adds the general-information
 * test and TestMissing, so BuildTests has nothing left to do. TestMissing writes the connected
 * instruments of every family to the developer text, then asks the person to connect the one
 * requested and fails.
 */
#include "TestSuiteMissingDevice.h"

#include "InstrumentFamilies.h"
#include "TestIntro.h"

#include <QCoreApplication>

#include <memory>

TestSuiteMissingDevice::TestSuiteMissingDevice(QObject* parentWidget, const QString& requestedName)
    : TestSuite(QCoreApplication::translate("TestSuiteMissingDevice", "No %1 instrument found").arg(requestedName),
                QString("No %1 instrument found").arg(requestedName), QString(), parentWidget)
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<TestMissing>(this, requestedName));
}

TestMissing::TestMissing(TestSuite* suite, const QString& deviceName)
    : SingleTest(QCoreApplication::translate("TestMissing", "No Instrument"), "No Instrument", suite),
      deviceName(deviceName)
{
}

QString TestMissing::GetTip()
{
    // Without a tip set by a step, the failure shows the reconnect advice.
    return tip.isEmpty() ? ReconnectTip() : tip;
}

void TestMissing::BuildSteps()
{
    AddStep(&TestMissing::ListConnectedInstruments);
    AddStep(&TestMissing::AskToConnect);
}

bool TestMissing::ListConnectedInstruments()
{
    bool written = false;
    for (const Kalvex::FamilyModule& family : Kalvex::InstrumentFamilies::All()) {
        const QStringList list = family.connectedDevicePaths ? family.connectedDevicePaths() : QStringList();
        if (list.isEmpty())
            continue;
        // This goes to the developer text only. A family's paths after the first each go on their
        // own indented line, and every family after the first starts on a new line.
        AppendLog(QString(), (written ? "\n" : "") + family.pathsLabel + list.join("\n         "));
        written = true;
    }
    return true;
}

bool TestMissing::AskToConnect()
{
    ShowOk(QCoreApplication::translate("TestMissing", "No %1 connected").arg(deviceName),
           QCoreApplication::translate("TestMissing", "Please make sure your %1 is properly connected to the computer.")
               .arg(deviceName));
    // The step always fails once the dialog closes, so the run ends FAIL with the tip. CanRepeat
    // is false, so no repeat question follows.
    return false;
}
