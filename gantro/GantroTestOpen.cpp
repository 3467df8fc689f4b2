/*
 * Checks the table's connection and then opens it through its handle, in two steps. Connection
 * judges only whether the table-present bit is set and logs what the other status bits say. When a
 * Tavio sits on the table, it also records the Tavio's path as the paired Tavio. OpenInstrument
 * raises the global Opening flag before the open, and Cleanup lowers it again whatever the
 * outcome.
 */
#include "GantroTestOpen.h"

#include "CheckerException.h"
#include "GantroTable.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"
#include "UloResultDisposer.h"

using namespace Ombrix::DeviceDriver::Ulo;

namespace {
// The table's global options: the Tavio path to pair, the table path that
// carries it, and whether the program is opening the table.
constexpr int PairedSpectroPath = 44016;
constexpr int PairedTablePath = 44015;
constexpr int Opening = 44022;
} // namespace

GantroTestOpen::GantroTestOpen(TestSuite* suite)
    : UloSingleTest(tr("Open Gantro instrument"), "Open Gantro instrument", suite)
{
}

void GantroTestOpen::BuildSteps()
{
    AddStep(&GantroTestOpen::Connection);
    AddStep(&GantroTestOpen::OpenInstrument);
}

void GantroTestOpen::Cleanup()
{
    SetGlobalOption(NumericOptionKey(Opening), "0");
}

bool GantroTestOpen::Connection()
{
    AppendLog(tr("Connection"), "Connection");
    // A zero handle means the suite found no handle with the picked table path.
    if (Handle() == 0)
        throw CheckerException(std::string("Invalid device handle from previous test"));
    UloLibrary& ulo = UloLibrary::Instance();
    const uint32_t status = ulo.GetConnectionStatus(Handle());
    const bool passed = (status & Gantro::TablePresent) != 0;
    AppendResult(passed);

    QString spectroPath;
    QString tablePath;
    const uint32_t both = Gantro::SpectroPresent | Gantro::TablePresent;
    if ((status & both) == both) {
        spectroPath = GetOption("DevicePath");
        SetGlobalOption(NumericOptionKey(PairedSpectroPath), spectroPath);
        tablePath = GetGlobalOption(NumericOptionKey(PairedTablePath));
    } else if (status & Gantro::TablePresent) {
        tablePath = GetOption("ULOT_DevicePath");
    }

    // The cases follow the status bits: 4 is a table alone and 5 a table with a Tavio. 9 has the
    // Tavio present and the table open but not present. 12, 13 and 15 have the table already open.
    switch (status) {
    case 4:
    case 5:
        break;
    case 9:
        AppendLog(" (" + tr("Instrument disconnected") + ")", " (Instrument disconnected)");
        break;
    case 12:
    case 13:
    case 15:
        // Left open by an earlier run that ended abruptly: start afresh.
        ulo.CloseDevice(Handle());
        AppendLog(QString(), " (Device was already open)");
        break;
    default:
        AppendLog(QString(), " (" + LastErrorDetail() + ")");
        break;
    }
    AppendLog(QString(), "\n    Tavio '" + spectroPath + "'");
    AppendLog(QString(), "\n    Gantro  '" + tablePath + "'");
    return passed;
}

bool GantroTestOpen::OpenInstrument()
{
    AppendLog(tr("Open instrument"), "Open instrument");
    SetGlobalOption(NumericOptionKey(Opening), "1");
    UloResultDisposer disposer(this, true);
    disposer.Check(UloLibrary::Instance().OpenDevice(Handle()));
    return disposer.Ok();
}
