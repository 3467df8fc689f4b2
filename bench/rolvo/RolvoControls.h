#pragma once

#include "InstrumentControls.h"
#include "SimulatedRolvo.h"

class QPushButton;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated Rolvo: insert and remove a chart, and
// every fault.
class RolvoControls : public InstrumentControls
{
    Q_OBJECT

public:
    RolvoControls(std::shared_ptr<SimulatedRolvo> reader, QWidget* parent);

private:
    void Follow() override;

    std::shared_ptr<SimulatedRolvo> reader;
    QPushButton* insert;
    QPushButton* remove;
};

} // namespace Bench
} // namespace Kalvex
