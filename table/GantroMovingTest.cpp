#include "GantroMovingTest.h"

#include "GantroTable.h"
#include "UloLibrary.h"
#include "UloResultDisposer.h"

using Ombrix::DeviceDriver::Ulo::UloLibrary;

GantroMovingTest::GantroMovingTest(const QString& name, const QString& developerName, TestSuite* suite)
    : UloSingleTest(name, developerName, suite)
{
}

void GantroMovingTest::Abort()
{
    UloSingleTest::Abort();
    Gantro::StopMovement(Handle());
}

bool GantroMovingTest::MoveTo(UloResultDisposer& disposer, float x, float y)
{
    if (aborted)
        return false;
    return disposer.Check(UloLibrary::Instance().SetPosition(Handle(), x, y));
}

void GantroMovingTest::Park()
{
    // After Stop the carriage stays where it halted: the person stopped the
    // machine, perhaps to reach into it, and must not see it move again.
    if (!aborted)
        UloLibrary::Instance().MoveToHomePosition(Handle());
    SetOption("ULOT_HoldPosition", "0");
}
