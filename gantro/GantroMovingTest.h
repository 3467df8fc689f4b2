#pragma once

#include "UloSingleTest.h"

#include <functional>

class UloResultDisposer;

// Base of the table tests that move the carriage. Their steps make one
// library call after another; each call goes through Call(), so that a
// step stops at once when Stop has come or the instrument has left during
// the run, and says so instead of a success. A call under way is never
// interrupted: the step ends when it returns.
class GantroMovingTest : public UloSingleTest
{
    Q_OBJECT

public:
    GantroMovingTest(const QString& name, const QString& developerName, TestSuite* suite);

    bool CanRepeat() override { return false; }

protected:
    // False (and the disposer records why) once Stop has come during the
    // step or the instrument has left during the run.
    bool MayGoOn(UloResultDisposer& disposer);
    // Has the disposer check what a library call returned; a Stop that
    // came while it ran ends the step here.
    bool Returned(UloResultDisposer& disposer, const char* function, ULO_Result code);
    // MayGoOn(), then the call, then Returned(); false without calling
    // when the step may not go on.
    bool Call(UloResultDisposer& disposer, const char* function, const std::function<ULO_Result()>& call);
    // The disposer checks a move to (x, y).
    bool MoveTo(UloResultDisposer& disposer, float x, float y);
    // Sends the carriage home and releases its hold, whatever came before,
    // Stop included: the next run starts from home. Throws when the
    // instrument has left meanwhile (after a passed test the run then
    // closes with FAIL; after a failed one the failure's cause stays).
    void Park();
};
