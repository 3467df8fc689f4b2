#pragma once

#include "BenchScheduler.h"
#include "HandsSwitch.h"

#include <functional>

namespace Kalvex {
namespace Bench {

// The automatic operator's hands on one family's instruments with a thread
// of their own: a family's hands derive from it, decide what to do when the
// program asks for something, and React(). KALVEX_BENCH_OPERATOR=1 switches
// them on at start.
class ReactingHands : public HandsSwitch
{
public:
    // name: the hands' thread, for logs.
    explicit ReactingHands(const QString& name);

protected:
    // Runs action on the hands' thread a reaction time (plus extraMs) from
    // now, if the hands are still enabled then; busy until it has run.
    void React(std::function<void()> action, qint64 extraMs = 0);

private:
    BenchScheduler scheduler; // its thread ends before the switch goes
};

} // namespace Bench
} // namespace Kalvex
