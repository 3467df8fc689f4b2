#pragma once

#include <QLoggingCategory>

namespace Kalvex {
namespace Bench {
// What the simulated Lumeno instruments and their toolkit stand-in do.
Q_DECLARE_LOGGING_CATEGORY(lcLumeno)
} // namespace Bench
} // namespace Kalvex
