#pragma once

#include <QLoggingCategory>

namespace Kalvex {
namespace Bench {
// The simulated instrument and the bench's operator.
Q_DECLARE_LOGGING_CATEGORY(lcTavio)
// The stand-in libraries: every failing call with its code and text.
Q_DECLARE_LOGGING_CATEGORY(lcUloStandIn)
} // namespace Bench
} // namespace Kalvex
