#pragma once

#include "ReportReader.h"

#include <QStringList>

namespace Kalvex::Scenario {

// The steps and results of two reports' developer parts side by side: one
// line per difference, empty when every test, step and result agrees
// (dates, times and measured values aside).
QStringList CompareReports(const ReportPart& wanted, const ReportPart& got);

} // namespace Kalvex::Scenario
