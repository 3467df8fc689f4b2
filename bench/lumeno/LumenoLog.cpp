#include "LumenoLog.h"

namespace Kalvex {
namespace Bench {
Q_LOGGING_CATEGORY(lcLumeno, "kalvex.bench.lumeno")
} // namespace Bench
} // namespace Kalvex
