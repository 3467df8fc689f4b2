#pragma once

#include "UloSingleTest.h"

class UloResultDisposer;

// Base of the table tests that move the carriage: Stop halts a move under
// way at once instead of letting the carriage finish its travel.
class GantroMovingTest : public UloSingleTest
{
    Q_OBJECT

public:
    GantroMovingTest(const QString& name, const QString& developerName, TestSuite* suite);

    bool CanRepeat() override { return false; }
    void Abort() override;

protected:
    // The disposer checks a move to (x, y); false without moving once the
    // test is aborted.
    bool MoveTo(UloResultDisposer& disposer, float x, float y);
    // Sends the carriage home (unless stopped) and releases its hold,
    // whatever came before.
    void Park();
};
