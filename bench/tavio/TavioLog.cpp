#include "TavioLog.h"

namespace Kalvex {
namespace Bench {
Q_LOGGING_CATEGORY(lcTavio, "kalvex.bench.tavio")
} // namespace Bench
} // namespace Kalvex
