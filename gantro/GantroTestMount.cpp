#include "GantroTestMount.h"

#include "Clock.h"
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

bool GantroTestMount::TableGone()
{
    return waits.Locked([this] { return tableLeft; })
           || (UloLibrary::Instance().GetConnectionStatus(Handle()) & Gantro::TablePresent) == 0;
}

bool GantroTestMount::WaitOnTable(const std::function<bool()>& done)
{
    // The library need not report every lost table with an event: its
    // connection is asked again at least this often, outside the lock.
    const qint64 checkMs = Kalvex::Clock::AtLeastReal(1000, 500);
    for (;;) {
        if (waits.WaitUntil([&] { return done() || aborted || tableLeft; }, checkMs))
            return waits.Locked([&] { return done() && !aborted && !tableLeft; });
        if (TableGone()) {
            waits.Notify([this] { tableLeft = true; });
            return false;
        }
    }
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
    QMetaObject::invokeMethod(stepDialog, "CreateDlg", Qt::BlockingQueuedConnection,
                              Q_ARG(QWidget*, DialogParent()), Q_ARG(QString, Name()), Q_ARG(QString, Picture),
                              Q_ARG(int, ProgressMaximum));
    QMetaObject::invokeMethod(stepDialog, "Show", Qt::QueuedConnection);
    QMetaObject::invokeMethod(stepDialog, "SetHelpImage", Qt::QueuedConnection, Q_ARG(QString, Picture));
    QMetaObject::invokeMethod(stepDialog, "SetHelpText", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, tr("Mount your Tavio to the Gantro and click 'Continue'.")));
    QMetaObject::invokeMethod(stepDialog, "SetEnableContinueButton", Qt::BlockingQueuedConnection,
                              Q_ARG(bool, false));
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
        QMetaObject::invokeMethod(stepDialog, "SetEnableContinueButton", Qt::BlockingQueuedConnection,
                                  Q_ARG(bool, true));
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
