#pragma once

#include "RunRecord.h"

#include <QStringList>

namespace Kalvex::Scenario {

// What a run's record says that its report does not: the outcome, the tests
// and their steps in order, the repeats, the instrument's serial number, the
// library versions and each measurement's verdict against its limit. Empty
// when the record tells the report's story.
QStringList RecordDisagreements(const Kalvex::History::RunRecord& record, const QString& report);

} // namespace Kalvex::Scenario
