#pragma once

#include "InstrumentControls.h"
#include "SimulatedLumeno.h"

class QComboBox;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated Lumeno: where it is (loose, on a plan
// surface, hanging on the screen) and every fault.
class LumenoControls : public InstrumentControls
{
    Q_OBJECT

public:
    LumenoControls(std::shared_ptr<SimulatedLumeno> lumeno, QWidget* parent);

private:
    void Follow() override;

    std::shared_ptr<SimulatedLumeno> lumeno;
    QComboBox* place;
};

} // namespace Bench
} // namespace Kalvex
