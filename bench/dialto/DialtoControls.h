#pragma once

#include "InstrumentControls.h"
#include "SimulatedDialto.h"

class QComboBox;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated Dialto: the dial, the button (press, hold,
// release), where it lies, and every fault.
class DialtoControls : public InstrumentControls
{
    Q_OBJECT

public:
    DialtoControls(std::shared_ptr<SimulatedDialto> dialto, QWidget* parent);

private:
    void Follow() override;

    std::shared_ptr<SimulatedDialto> dialto;
    QComboBox* dial;
    QComboBox* place;
};

} // namespace Bench
} // namespace Kalvex
