#include "GantroTestMount.h"

#include "GantroTable.h"
#include "UloDialogUIHelper.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"
#include "UloResultDisposer.h"

#include <QWidget>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {

constexpr const char* Picture = "Gantro2UloRevE.png";
constexpr int ProgressMaximum = 30;
// How long the dialog stays after Continue, so the person sees it close.
constexpr qint64 SettleMs = 200;

bool Mounted(uint32_t status)
{
    const uint32_t both = Gantro::SpectroPresent | Gantro::TablePresent;
    return (status & both) == both;
}

} // namespace

GantroTestMount::GantroTestMount(TestSuite* suite)
    : UloSingleTest(tr("Tavio connection"), "Tavio connection", suite)
{
}

GantroTestMount::~GantroTestMount()
{
    delete stepDialog;
}

QString GantroTestMount::GetTip()
{
    return tip.isEmpty() ? tr("Insert your Tavio into your Gantro instrument.") : tip;
}

void GantroTestMount::BuildSteps()
{
    AddStep(&GantroTestMount::MountTavio);
    AddStep(&GantroTestMount::OpenTavio);
}

void GantroTestMount::Cleanup()
{
    StopListeningToDeviceEvents();
    delete stepDialog;
    stepDialog = nullptr;
}

void GantroTestMount::DeviceEvent(uint32_t event)
{
    // Flags, not one "last event": an attach followed at once by another
    // event must not be overwritten before the step looks.
    waits.Notify([this, event] {
        if (event == ULO_EVENT_ATTACHED)
            attachReported = true;
        else if (event == ULO_EVENT_TABLE_DISCONNECTED)
            tableLeft = true;
    });
}

SingleTest::InstrumentLook GantroTestMount::Table()
{
    // The library need not report every lost table with an event.
    auto gone = [this] {
        if (waits.Locked([this] { return tableLeft; }))
            return true;
        if (UloLibrary::Instance().GetConnectionStatus(Handle()) & Gantro::TablePresent)
            return false;
        waits.Notify([this] { tableLeft = true; });
        return true;
    };
    return {gone, [this] { return tableLeft; }};
}

bool GantroTestMount::WaitOnTable(const std::function<bool()>& done)
{
    // Stop and a lost table win over done() at the same look.
    return WaitFor([&] { return done() && !aborted && !tableLeft; }, Kalvex::WaitPoint::Forever, Table())
           == WaitEnd::Done;
}

void GantroTestMount::ShowMountDialog()
{
    if (!stepDialog) {
        stepDialog = new UloDialogUIHelper;
        MoveToDialogThread(stepDialog);
    }
    answer.Clear();
    // Before the dialog can be clicked, so that no Continue is missed.
    stepDialog->SetEventCallback(&DialogAnswer::Record, &answer);
    stepDialog->Call(&UloDialogUIHelper::CreateDlg, DialogParent(), Name(), QString(Picture), ProgressMaximum);
    stepDialog->Post(&UloDialogUIHelper::Show);
    stepDialog->Post(&UloDialogUIHelper::SetHelpImage, QString(Picture));
    stepDialog->Call(&UloDialogUIHelper::SetHelpText, tr("Mount your Tavio to the Gantro and click 'Continue'."));
    stepDialog->Call(&UloDialogUIHelper::SetEnableContinueButton, false);
}

bool GantroTestMount::MountTavio()
{
    AppendLog(tr("Mount Tavio on Gantro", "Name of 'test'"), "Mount Tavio on Gantro");
    UloLibrary& ulo = UloLibrary::Instance();
    if (ulo.GetConnectionStatus(Handle()) & Gantro::SpectroPresent)
        return true;

    ShowMountDialog();
    waits.Locked([this] {
        attachReported = false;
        tableLeft = false;
    });
    ListenToDeviceEvents();
    // A Tavio mounted while the handler was being registered sent its event
    // to nobody: the table is asked once more now that the step listens.
    bool found = Mounted(ulo.GetConnectionStatus(Handle()));
    while (!found) {
        if (!WaitOnTable([this] { return attachReported; }))
            break;
        waits.Locked([this] { attachReported = false; });
        // The attach may be another Tavio's leaving and coming back: only
        // the table's status says whether one sits on it now.
        found = Mounted(ulo.GetConnectionStatus(Handle()));
    }
    StopListeningToDeviceEvents();

    if (found) {
        stepDialog->Call(&UloDialogUIHelper::SetEnableContinueButton, true);
        if (WaitOnTable([this] { return answer.ContinueGiven(); }))
            waits.WaitUntil([this] { return bool(aborted); }, SettleMs);
    }

    // A table that left ends the test as if stopped.
    if (waits.Locked([this] { return tableLeft; }) && !aborted)
        Abort();
    const bool passed = found && !aborted;
    AppendResult(passed);
    if (aborted)
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
    else if (!found)
        AppendLog(QString(), " (" + LastErrorDetail() + ")");
    return passed;
}

bool GantroTestMount::OpenTavio()
{
    AppendLog(tr("Open Tavio"), "Open Tavio");
    UloLibrary& ulo = UloLibrary::Instance();
    ULO_Result code = ulo.OpenDevice(Handle());
    // Both already open: what this step wants.
    if (code == ULO_ERR_DEVICE_ALREADY_OPEN)
        code = ULO_OK;
    bool opened = false;
    {
        UloResultDisposer disposer(this, false);
        opened = disposer.Check(code);
    }
    if (!opened)
        return false;
    const uint32_t status = ulo.GetConnectionStatus(Handle());
    const bool passed = status == Gantro::AllOpen;
    // From here on the run holds a session with the Tavio on the table;
    // once it leaves, the tests that follow fail instead of measuring.
    if (passed)
        OwnerSuite()->MarkOpened();
    AppendResult(passed);
    if (!passed)
        AppendLog(QString(), QString(" (connection status %1)").arg(status));
    return passed;
}
