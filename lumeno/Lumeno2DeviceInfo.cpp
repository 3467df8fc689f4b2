/*
 * Runs five steps in order against the suite's shared instrument: it opens the Lumeno, then reads
 * and logs its serial number, firmware, edition with version, and measurement modes. Each step
 * appends a translated text for the user and a fixed English text for developers. Only the first
 * step ever returns false. When the owner is a Lumeno2 suite, the serial number and the
 * instrument's type and firmware are also handed to it for the run's record.
 */
#include "Lumeno2DeviceInfo.h"

#include "CheckerException.h"
#include "Lumeno2.h"
#include "Lumeno2Suite.h"

Lumeno2DeviceInfo::Lumeno2DeviceInfo(TestSuite* suite)
    : Lumeno2SingleTest(tr("Instrument Information"), "Instrument Information", suite)
{
}

void Lumeno2DeviceInfo::BuildSteps()
{
    // Connection must come first: it opens the device, and the later steps read from that open
    // session.
    AddStep(&Lumeno2DeviceInfo::Connection);
    AddStep(&Lumeno2DeviceInfo::Serial);
    AddStep(&Lumeno2DeviceInfo::Firmware);
    AddStep(&Lumeno2DeviceInfo::DeviceType);
    AddStep(&Lumeno2DeviceInfo::MeasurementModes);
}

bool Lumeno2DeviceInfo::Connection()
{
    AppendLog(tr("Connection"), "Connection");
    const std::shared_ptr<Lumeno2> device = Device();
    try {
        // When Open throws a CheckerException, such as "Can't open Lumeno2 (code -7)", its text
        // goes only into the developer log.
        device->Open();
    } catch (const CheckerException& failure) {
        AppendResult(false);
        AppendLog(tr(" (Unsupported Lumeno2)"),
                  QString(" (Unsupported Lumeno2: %1)").arg(QString::fromStdString(failure.what())));
        return false;
    }
    AppendResult(true);
    AppendLog(QString(), QString(" (%1)").arg(device->DevicePath()));
    return true;
}

bool Lumeno2DeviceInfo::Serial()
{
    AppendLog(tr("Serial number"), "Serial number");
    const QString serial = Device()->SerialNumber();
    AppendLog(tr(": ", "as separator 'Serial number: 1234'") + serial, ": " + serial);
    // Without a Lumeno2 suite as owner, the serial number is only logged.
    if (Lumeno2Suite* owner = OwnerSuite())
        owner->SetSerialNumber(serial);
    return true;
}

bool Lumeno2DeviceInfo::Firmware()
{
    AppendLog(tr("Firmware"), "Firmware");
    const QString firmware = Device()->Firmware();
    AppendLog(tr(": ") + firmware, ": " + firmware);
    return true;
}

bool Lumeno2DeviceInfo::DeviceType()
{
    const std::shared_ptr<Lumeno2> device = Device();
    const bool solo = device->IsLightEdition();
    const bool version2 = device->IsVersion2();
    // The developer text is built once and used both for the log and for the suite's record, e.g.
    // "Lumeno Solo (Version 2)".
    const QString edition = solo ? "Lumeno Solo" : "Lumeno";
    const QString version = version2 ? " (Version 2)" : " (Version 1)";
    AppendLog(tr("Device type"), "Device type");
    AppendLog(tr(": "), ": ");
    AppendLog(solo ? tr("Lumeno Solo") : tr("Lumeno"), edition);
    AppendLog(version2 ? tr(" (Version 2)", "Lumeno (Version x)") : tr(" (Version 1)", "Lumeno (Version x)"), version);
    // The report names no revision of a Lumeno.
    if (Lumeno2Suite* owner = OwnerSuite())
        owner->NoteInstrument(edition + version, QString(), device->Firmware());
    return true;
}

bool Lumeno2DeviceInfo::MeasurementModes()
{
    const bool version2 = Device()->IsVersion2();
    AppendLog(tr("Measurement Modes"), "Measurement Modes");
    AppendLog(tr(": ") + "[", ": [");
    QString user = tr("Emission", "list of supported measure modes: 'Emission, Ambient Light'");
    QString developer = "Emission";
    if (version2) {
        user += tr(", Ambient Light", "list of supported measure modes: 'Emission, Ambient Light'");
        developer += ", Ambient Light";
    }
    AppendLog(user, developer);
    AppendLog("]", QString());
    return true;
}
