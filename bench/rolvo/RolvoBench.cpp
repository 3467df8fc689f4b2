#include "RolvoBench.h"

#include "DeviceTypes.h"

namespace Kalvex {
namespace Bench {

RolvoBench::RolvoBench()
{
    // A replug reaches the reader as one new appearance: its session is gone
    // ("not open"), but it is never found absent.
    roster.FollowPresence({DeviceTypes::Rolvo});
}

} // namespace Bench
} // namespace Kalvex
