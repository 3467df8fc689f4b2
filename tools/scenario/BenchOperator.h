#pragma once

#include "ScenarioRunner.h"

namespace Kalvex::Scenario {

// The operator's hands on the virtual bench: builds the scenario's bench and
// performs its physical actions through the bench's own API.
class BenchOperator : public InstrumentOperator
{
public:
    bool SetUp(const Scenario& scenario, QString* error) override;
    bool Perform(const Action& action, const QString& instrument, QString* error) override;
};

} // namespace Kalvex::Scenario
