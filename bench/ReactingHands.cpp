#include "ReactingHands.h"

namespace Kalvex {
namespace Bench {

ReactingHands::ReactingHands(const QString& name) : HandsSwitch(Wanted("KALVEX_BENCH_OPERATOR")), scheduler(name)
{
}

void ReactingHands::React(std::function<void()> action, qint64 extraMs)
{
    BeginAction();
    scheduler.Schedule(ReactionTime() + qMax<qint64>(0, extraMs), [this, action = std::move(action)] {
        if (Enabled())
            action();
        EndAction();
    });
}

} // namespace Bench
} // namespace Kalvex
