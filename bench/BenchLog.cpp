/*
 * Defines lcBench as the logging category "kalvex.bench".
 */
#include "BenchLog.h"

namespace Kalvex {
namespace Bench {
Q_LOGGING_CATEGORY(lcBench, "kalvex.bench")
}
} // namespace Kalvex
