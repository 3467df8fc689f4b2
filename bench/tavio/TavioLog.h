#pragma once

#include <QLoggingCategory>

namespace Kalvex {
namespace Bench {
// The simulated instrument and the bench's operator.
Q_DECLARE_LOGGING_CATEGORY(lcTavio)
} // namespace Bench
} // namespace Kalvex
