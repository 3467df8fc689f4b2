#include "TavioLog.h"

namespace Kalvex {
namespace Bench {
Q_LOGGING_CATEGORY(lcTavio, "kalvex.bench.tavio")
Q_LOGGING_CATEGORY(lcUloStandIn, "kalvex.bench.ulo")
} // namespace Bench
} // namespace Kalvex
