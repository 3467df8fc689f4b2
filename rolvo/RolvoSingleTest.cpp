#include "RolvoSingleTest.h"

#include "CheckerException.h"
#include "RolvoLibrary.h"
#include "UloDialogUIHelper.h"

#include <QWidget>

using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;

RolvoSingleTest::RolvoSingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : SingleTest(name, developerName, suite)
{
}

RolvoSingleTest::~RolvoSingleTest()
{
    delete stepDialog;
}

RolvoSuite* RolvoSingleTest::OwnerSuite()
{
    return qobject_cast<RolvoSuite*>(SingleTest::OwnerSuite());
}

void RolvoSingleTest::Cleanup()
{
    delete stepDialog;
    stepDialog = nullptr;
}

QByteArray RolvoSingleTest::Device()
{
    RolvoSuite* owner = OwnerSuite();
    return owner ? owner->DevicePath().toUtf8() : QByteArray();
}

void RolvoSingleTest::RequireOpenDevice()
{
    RolvoSuite* owner = OwnerSuite();
    if (!owner || !owner->WasOpened())
        throw CheckerException(QStringLiteral("Device not opened in previous test"));
}

QString RolvoSingleTest::Option(const QString& key, ROLVO_Result* code)
{
    RolvoSuite* owner = OwnerSuite();
    return Ombrix::DeviceDriver::Rolvo::RolvoOption(owner ? owner->DevicePath() : QString(), key, code);
}

bool RolvoSingleTest::SessionGone(ROLVO_Result code)
{
    if (code == ROLVO_ERR_DEVICE_NOT_CONNECTED)
        return true;
    // Nothing in the run closes the reader before the suite does: a reader
    // this run opened that answers "not open" has left the bus and come back
    // between two requests (quicker than one poll), and its session with it.
    RolvoSuite* owner = OwnerSuite();
    return code == ROLVO_ERR_DEVICE_NOT_OPEN && owner && owner->WasOpened();
}

bool RolvoSingleTest::LibraryFailure(ROLVO_Result code)
{
    const bool gone = SessionGone(code);
    if (gone && OwnerSuite())
        OwnerSuite()->MarkLeft();
    AppendResult(false);
    const QString detail = " (" + Ombrix::DeviceDriver::Rolvo::RolvoLastError() + ")";
    AppendLog(gone ? " (" + tr("Instrument disconnected") + ")" : QString(), detail);
    return false;
}

QString RolvoSingleTest::TipOr(const QString& advice)
{
    if (!tip.isEmpty())
        return tip;
    return HasLeft() ? ReconnectTip() : advice;
}

bool RolvoSingleTest::HasLeft()
{
    RolvoSuite* owner = OwnerSuite();
    return owner && owner->HasLeft();
}

void RolvoSingleTest::ShowStepDialog(const QString& picture, const QString& text, int seconds)
{
    delete stepDialog;
    stepDialog = new UloDialogUIHelper;
    MoveToDialogThread(stepDialog);
    stepDialog->Call(&UloDialogUIHelper::CreateDlg, qobject_cast<QWidget*>(ParentWidget()), Name(), picture,
                     seconds);
    stepDialog->Call(&UloDialogUIHelper::SetHelpText, text);
    stepDialog->Call(&UloDialogUIHelper::StartProgressTimer);
}

SingleTest::WaitEnd RolvoSingleTest::WaitForChart(bool inserted, qint64 timeoutMs, ROLVO_Result* code)
{
    // The library tells of no sheet by itself: every look at the reader asks
    // its chart sensor, every PollMs, and a failed answer ends the wait.
    const QByteArray device = Device();
    InstrumentLook sensor;
    sensor.gone = [&] {
        int32_t seen = 0;
        *code = RolvoLibrary::Instance().IsChartInserted(device.constData(), &seen);
        waits.Locked([&] { chartSeen = seen != 0; });
        return *code != ROLVO_OK;
    };
    sensor.everyMs = PollMs;
    // Stop wins over a sheet seen at the same look.
    return WaitFor([&] { return !aborted && chartSeen == inserted; }, timeoutMs, sensor);
}
