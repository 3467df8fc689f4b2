#pragma once

#include "WaitPoint.h"

// The person's Continue in a step or emission dialog, latched for a worker
// that waits on its test's wait point: a Continue clicked in the moment
// between the dialog appearing and the worker starting to wait still counts.
// An abort needs no latch here: the test's own abort flag tells it, and
// Abort() wakes the same wait point.
class DialogAnswer
{
public:
    explicit DialogAnswer(Kalvex::WaitPoint& waits) : waits(waits) {}

    // The dialog helpers' event callback (0 aborted, 1 Continue), called on
    // the GUI thread with this answer as user data.
    static void Record(int xEventType, void* xAnswer)
    {
        auto* answer = static_cast<DialogAnswer*>(xAnswer);
        answer->waits.Notify([answer, xEventType] {
            if (xEventType == 1)
                answer->continued = true;
        });
    }

    // Forgets an earlier Continue before the dialog asks again.
    void Clear()
    {
        waits.Locked([this] { continued = false; });
    }
    // Read inside the wait point's condition, under its lock.
    bool ContinueGiven() const { return continued; }

private:
    Kalvex::WaitPoint& waits;
    bool continued = false; //!< Guarded by the wait point.
};
