/*
 * Opens the reader, then reads its serial number and firmware version, one step each in that
 * order. Only a successful open marks the suite's session opened, which the later tests require
 * and which lets the suite close the reader. The serial number is handed to the suite and the
 * firmware to the instrument note.
 */
#include "RolvoTestInfo.h"

#include "RolvoLibrary.h"

using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;

RolvoTestInfo::RolvoTestInfo(TestSuite* suite) : RolvoSingleTest(tr("Reader information"), "Reader information", suite)
{
}

QString RolvoTestInfo::GetTip()
{
    // Unlike the other tests, this one always advises reconnecting unless a step set a tip of its
    // own.
    return tip.isEmpty() ? ReconnectTip() : tip;
}

void RolvoTestInfo::BuildSteps()
{
    AddStep(&RolvoTestInfo::Open);
    AddStep(&RolvoTestInfo::SerialNumber);
    AddStep(&RolvoTestInfo::Firmware);
}

bool RolvoTestInfo::Open()
{
    AppendLog(tr("Open reader"), "Open reader");
    AppendLog(QString(), " '" + OwnerSuite()->DevicePath() + "'");
    const QByteArray device = Device();
    const ROLVO_Result code = RolvoLibrary::Instance().SetOption(device.constData(), "Connection", "Open");
    if (code != ROLVO_OK) {
        // A reader held by another application gets its own tip, which GetTip returns in place of
        // the advice to reconnect.
        if (code == ROLVO_ERR_DEVICE_IN_USE)
            tip = tr("This reader is already in use.\nPlease quit all Ulo applications first.");
        return LibraryFailure(code);
    }
    OwnerSuite()->MarkOpened();
    AppendResult(true);
    return true;
}

bool RolvoTestInfo::SerialNumber()
{
    ROLVO_Result code = ROLVO_OK;
    const QString serial = Option("SerialNumber", &code);
    AppendLog(tr("Serial number Rolvo"), "Serial number Rolvo");
    if (code != ROLVO_OK)
        return LibraryFailure(code);
    // A reply of only whitespace counts as no serial number, even though the library call
    // succeeded.
    if (serial.trimmed().isEmpty()) {
        AppendResult(false);
        AppendLog(" (" + tr("The reader reports no serial number") + ")", " (empty serial number)");
        return false;
    }
    OwnerSuite()->SetSerialNumber(serial);
    AppendLog(tr(": ") + serial, ": " + serial);
    return true;
}

bool RolvoTestInfo::Firmware()
{
    ROLVO_Result code = ROLVO_OK;
    const QString firmware = Option("FirmwareVersion", &code);
    AppendLog(tr("Firmware version"), "Firmware version");
    if (code != ROLVO_OK)
        return LibraryFailure(code);
    AppendLog(tr(": ") + firmware, ": " + firmware);
    // The report names neither a type nor a revision of the reader.
    OwnerSuite()->NoteInstrument(QString(), QString(), firmware);
    return true;
}
