#pragma once

// A firmware given to a virtual instrument ("firmware" of bench and scenario
// files) in the form its family's library reports it. Without one, each
// family's simulation keeps its own rule.

#include <QString>

#include <optional>

namespace Kalvex {
namespace Bench {

// Why an instrument of this device type cannot report this firmware; empty
// when it can (and for an empty firmware, which means the family's own).
QString FirmwareProblem(int deviceType, const QString& firmware);

// The Gantro's firmware option: a number, major * 256 + minor, which the
// program shows as "1.02" and the report's developer part as "1.02 (258)".
// Either form gives the number; nothing for another form.
std::optional<int> GantroFirmwareOption(const QString& firmware);

} // namespace Bench
} // namespace Kalvex
