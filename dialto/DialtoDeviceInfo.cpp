/*
 * Logs what the instrument reports about itself, one step per item. Each item is a heading
 * followed by its value, with a translated user text and an English developer text. A failed
 * connection throws and ends the run at the first step. The serial number and chip identity go to
 * the suite, where the emission and button tests compare them before repeating.
 */
#include "DialtoDeviceInfo.h"

#include "CheckerException.h"
#include "DialtoLibrary.h"

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

DialtoDeviceInfo::DialtoDeviceInfo(TestSuite* suite)
    : DialtoSingleTest(tr("Instrument Information"), "Instrument Information", suite)
{
}

void DialtoDeviceInfo::BuildSteps()
{
    AddStep(&DialtoDeviceInfo::Connection);
    AddStep(&DialtoDeviceInfo::SerialNumber);
    AddStep(&DialtoDeviceInfo::SpectralModuleId);
    AddStep(&DialtoDeviceInfo::Firmware);
    AddStep(&DialtoDeviceInfo::Supplier);
    AddStep(&DialtoDeviceInfo::MeasurementModes);
}

QString DialtoDeviceInfo::Separator()
{
    // Only the user side is translated; developer lines use ": " as written.
    return tr(": ", "as separator 'Serial number: 1234'");
}

bool DialtoDeviceInfo::Connection()
{
    AppendLog(tr("Connection"), "Connection");
    if (DialtoLibrary::Instance().GetConnectionStatus() == DIALTO_OK) {
        AppendResult(true);
        return true;
    }
    const QString text = " (" + Option("LastErrorText") + " - " + Option("LastErrorNumber") + ")";
    AppendLog(QString(), text);
    // Thrown rather than returned, carrying the last error text and number.
    throw CheckerException(text);
}

bool DialtoDeviceInfo::SerialNumber()
{
    AppendLog(tr("Serial number"), "Serial number");
    const QString value = Option("SerialNumber");
    AppendLog(Separator() + value, ": " + value);
    // Kept so that DialtoEmission::CanRepeat can tell whether the same instrument is still
    // attached.
    suite->SetSerialNumber(value);
    return true;
}

bool DialtoDeviceInfo::SpectralModuleId()
{
    AppendLog(tr("Spectral Module ID"), "Spectral Module ID");
    const QString value = Option("ChipId");
    AppendLog(Separator() + value, ": " + value);
    // Stored only when the owner is a Dialto suite; DialtoButtonPosition::CanRepeat compares
    // against it.
    if (DialtoSuite* owner = OwnerSuite())
        owner->SetChipIdentity(value);
    return true;
}

bool DialtoDeviceInfo::Firmware()
{
    AppendLog(tr("Firmware"), "Firmware");
    const QString version = Option("VersionString");
    AppendLog(Separator() + version, ": " + version);
    // The report names no type or revision of a Dialto.
    if (DialtoSuite* owner = OwnerSuite())
        owner->NoteInstrument(QString(), QString(), version);
    const std::pair<const char*, const char*> lines[] = {
        {"\nCalibration Data Version", "Version"},
        {"\nCalibration Production Number", "ProductionNumber"},
        {"\nCalibration Integration Time", "CalibrationIntegrationTime"},
    };
    for (const auto& [label, key] : lines) {
        // Each label starts with a newline, so every calibration value gets its own line, in the
        // developer log only.
        AppendLog(QString(), label);
        AppendLog(QString(), ": " + Option(key));
    }
    return true;
}

bool DialtoDeviceInfo::Supplier()
{
    AppendLog(tr("Supplier"), "Supplier");
    const QString value = Option("Supplier");
    AppendLog(Separator() + value, ": " + value);
    return true;
}

QString DialtoDeviceInfo::ModeList(const QString& modes, bool user)
{
    QString list = modes;
    // For example, "SingleReflectance;SingleEmission" gives "Reflectance, Emission" for the user
    // and "SingleReflectance, SingleEmission" otherwise; unknown names stay as they are.
    list.replace(";", ", ");
    if (user) {
        list.replace("SingleReflectance", tr("Reflectance"));
        list.replace("SingleEmission", tr("Emission"));
        list.replace("SingleAmbientLight", tr("Ambient Light"));
        list.replace("ScanningReflectance", tr("Reflectance Scan"));
    }
    return list;
}

bool DialtoDeviceInfo::MeasurementModes()
{
    AppendLog(tr("Measurement Modes"), "Measurement Modes");
    AppendLog(Separator() + "[", ": [");
    const QString modes = Option("AvailableMeasurementModes");
    AppendLog(ModeList(modes, true), ModeList(modes, false));
    AppendLog("]", "]");
    return true;
}
