/*
 * Opens the instrument in two steps. A connection check closes a device left open, so that it can
 * be opened afresh. The open itself records the hardware revision letter in the suite. When
 * opening fails, the device memory goes into the report notes if it is readable, and corrupted or
 * in-use instruments get a tip shown to the operator. The step then throws with the library's
 * error detail. GetTip falls back to the reconnect tip when no tip was set.
 */
#include "UloTestOpen.h"

#include "CheckerException.h"
#include "DeviceDataBlock.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

using namespace Ombrix::DeviceDriver::Ulo;

UloTestOpen::UloTestOpen(TestSuite* suite) : UloSingleTest(tr("Open instrument"), "Open instrument", suite) {}

QString UloTestOpen::GetTip()
{
    return tip.isEmpty() ? ReconnectTip() : tip;
}

void UloTestOpen::BuildSteps()
{
    AddStep(&UloTestOpen::Connection);
    AddStep(&UloTestOpen::OpenInstrument);
}

bool UloTestOpen::Connection()
{
    AppendLog(tr("Connection"), "Connection");
    UloLibrary& ulo = UloLibrary::Instance();
    const uint32_t status = ulo.GetConnectionStatus(Handle());
    // Connected and already-open both pass. Any other status fails the step and logs why.
    AppendResult(status == ULO_STATUS_CONNECTED || status == ULO_STATUS_OPEN);
    switch (status) {
    case ULO_STATUS_CONNECTED:
        break;
    case ULO_STATUS_OPEN:
        // Left open by an earlier run that ended abruptly: start afresh.
        ulo.CloseDevice(Handle());
        AppendLog(QString(), " (Device was already open)");
        break;
    case ULO_STATUS_DISCONNECTED:
        AppendLog(" (" + tr("Instrument disconnected") + ")", " (Instrument disconnected)");
        break;
    // Unknown statuses log the library's last error detail.
    default:
        AppendLog(QString(), " (" + LastErrorDetail() + ")");
        break;
    }
    return status == ULO_STATUS_CONNECTED || status == ULO_STATUS_OPEN;
}

bool UloTestOpen::OpenInstrument()
{
    AppendLog(tr("Open instrument"), "Open instrument");
    AppendLog(QString(), " '" + GetOption("DevicePath") + "'");
    UloLibrary& ulo = UloLibrary::Instance();
    const ULO_Result code = ulo.OpenDevice(Handle());
    if (code == ULO_OK) {
        OwnerSuite()->MarkOpened();
        AppendResult(true);
        const QString revision = GetOption("HWRevision");
        // The revision must be exactly one character, since later tests compare it as a letter.
        // Anything else throws.
        if (revision.size() != 1)
            throw CheckerException("Invalid HW revision: '" + revision + "'");
        OwnerSuite()->HardwareRevision = revision.at(0).toLatin1();
        return true;
    }

    // Taken before the inspection runs. When no block can be built, the detail read afterwards is
    // appended as the inspection's.
    QString message = LastErrorDetail();
    const QString block = InspectionBlock();
    if (block.isEmpty())
        message += "\n  Inspection: " + LastErrorDetail();
    else
        OwnerSuite()->AddReportNote(block);
    ulo.OpenDevice(Handle());

    // Only these two codes set a tip and show a message box. Every other code keeps the reconnect
    // tip from GetTip.
    if (code == ULO_ERR_DEVICE_CORRUPTED) {
        tip = tr("This instrument is corrupted.\nPlease contact Ombrix Customer Service.");
        ShowOk(tr("Instrument corrupted"), tip);
    } else if (code == ULO_ERR_DEVICE_IN_USE) {
        tip = tr("This instrument is already in use.\nPlease quit all Ulo applications first.");
        ShowOk(tr("Instrument is already in use"), tip);
    }
    // Every failing path ends here, so the step never returns false.
    throw CheckerException(message);
}

// The instrument number comes from the image's own bytes, not from the SerialNumber option as in
// UloTestInfo.
QString UloTestOpen::InspectionBlock()
{
    const auto image = ReadMemoryImage(Handle());
    if (!image)
        return QString();
    // Marked, so that a restore from it can warn: it is the very memory
    // that the instrument refused to open with.
    const DeviceDataRecord record = TavioRecord(*image, InstrumentNumberIn(image->bytes), true);
    return DeviceDataBlockText("Tavio", record.instrumentNumber, record.Encode());
}
