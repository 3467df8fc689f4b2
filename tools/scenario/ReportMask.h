#pragma once

#include <QString>

namespace Kalvex::Scenario {

// The report with what differs from run to run replaced by fixed marks:
// dates, times and the platform lines. Two runs of one scenario then
// compare as text.
QString MaskedReport(const QString& report);

} // namespace Kalvex::Scenario
