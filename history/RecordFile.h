#pragma once

#include "RunRecord.h"

#include <QString>

namespace Kalvex::History {

// A run's record as a file of its own, kept beside the saved report.
namespace RecordFile {

// The report's name with ".json" for its last suffix ("Tavio_1234567.log"
// gives "Tavio_1234567.json"); a report that is itself named ".json" gets
// ".json" added, so that the record never takes the report's place.
QString BesideReport(const QString& reportFileName);

// Writes the record whole through a temporary file that replaces fileName
// only when complete; only a regular file (or a new one) is replaced. On
// failure error says why and whatever stood at fileName is left as it was.
bool Write(const RunRecord& record, const QString& fileName, QString* error);

} // namespace RecordFile

} // namespace Kalvex::History
