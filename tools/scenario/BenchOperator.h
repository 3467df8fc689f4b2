#pragma once

#include "ScenarioRunner.h"

namespace Kalvex::Scenario {

// The operator's hands on the virtual bench: builds the scenario's bench and
// performs its physical actions through the bench's own API.
class BenchOperator : public InstrumentOperator
{
public:
    // The scenario's instruments as a bench file, so that the bench starts
    // with them and no other instrument is ever listed.
    static QByteArray BenchFile(const Scenario& scenario);

    bool SetUp(const Scenario& scenario, QString* error) override;
    bool Perform(const Action& action, const QString& instrument, QString* error) override;
};

} // namespace Kalvex::Scenario
