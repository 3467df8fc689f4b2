#pragma once

#include <QString>

namespace Kalvex {

// The application version text "4.1.2.290", built once for the process.
QString ApplicationVersion();

} // namespace Kalvex
