#include "GantroMovingTest.h"

#include "CheckerException.h"

#include "UloLibrary.h"
#include "UloResultDisposer.h"

using Ombrix::DeviceDriver::Ulo::UloLibrary;

GantroMovingTest::GantroMovingTest(const QString& name, const QString& developerName, TestSuite* suite)
    : UloSingleTest(name, developerName, suite)
{
}

bool GantroMovingTest::MayGoOn(UloResultDisposer& disposer)
{
    if (aborted) {
        disposer.MarkAborted();
        return false;
    }
    // The table answers for a Tavio that came back as if nothing happened;
    // the run's session with it ended when it left.
    if (!IsConnected()) {
        disposer.MarkDisconnected();
        return false;
    }
    return true;
}

bool GantroMovingTest::Returned(UloResultDisposer& disposer, const char* function, ULO_Result code)
{
    const bool passed = disposer.Check(code);
    if (aborted) {
        // The library offers no way to cut a move or measurement short:
        // the run waited for the call before it could stop.
        disposer.MarkAborted(QString("Stop came during %1; the step ended when it returned").arg(function));
        return false;
    }
    return passed;
}

bool GantroMovingTest::Call(UloResultDisposer& disposer, const char* function, const std::function<ULO_Result()>& call)
{
    return MayGoOn(disposer) && Returned(disposer, function, call());
}

bool GantroMovingTest::MoveTo(UloResultDisposer& disposer, float x, float y)
{
    return Call(disposer, "ULO_SetPosition", [&] { return UloLibrary::Instance().SetPosition(Handle(), x, y); });
}

void GantroMovingTest::Park()
{
    const ULO_Result home = UloLibrary::Instance().MoveToHomePosition(Handle());
    SetOption("ULOT_HoldPosition", "0");
    // What the home move says is not judged, but an instrument that left
    // before the run was done with it must not leave the run passed: the
    // person would pack a table whose carriage never came home.
    if (!aborted && (home == ULO_ERR_DEVICE_NOT_CONNECTED || !IsConnected()))
        throw CheckerException(std::string("instrument disconnected before the carriage was home"));
}
