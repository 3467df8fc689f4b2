#pragma once

#include "ReportReader.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Kalvex::Scenario {

// A scenario that replays a customer's report on the bench: the instruments
// as the report names them (a Tavio on its Gantro, the Tavio's stored data),
// the fault switches whose signatures the failed steps show, the person's
// answers (repeats, the screen type, Stop), and the suite or Service command
// that ran. What the report does not tell goes into the scenario's name and
// into notes, one line each; nothing is made up.
class FromReport
{
public:
    // Null, with the reason in error, for a report of a suite or an
    // instrument this version does not know.
    static std::optional<FromReport> Build(const SavedReport& report, const QString& reportName, QString* error);

    QJsonObject Scenario() const { return scenario; }
    QByteArray ScenarioText() const;
    // What the scenario cannot reproduce, as lines for the person.
    QStringList Notes() const { return notes; }
    QStringList Faults() const { return faults; }

private:
    QJsonObject scenario;
    QStringList notes;
    QStringList faults;
};

} // namespace Kalvex::Scenario
