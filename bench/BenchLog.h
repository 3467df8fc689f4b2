/*
 * Declares lcBench, the logging category for bench warnings.
 */
#pragma once

#include <QLoggingCategory>

namespace Kalvex {
namespace Bench {
Q_DECLARE_LOGGING_CATEGORY(lcBench)
}
} // namespace Kalvex
