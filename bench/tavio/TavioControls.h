#pragma once

#include "InstrumentControls.h"
#include "SimulatedTavio.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated Tavio: where it lies, its button, a slide
// along the ruler, a lamp restoration, and every fault.
class TavioControls : public InstrumentControls
{
    Q_OBJECT

public:
    TavioControls(std::shared_ptr<SimulatedTavio> tavio, QWidget* parent);

private:
    void Follow() override;

    std::shared_ptr<SimulatedTavio> tavio;
    QComboBox* place;
    QPushButton* press;
    QDoubleSpinBox* distance;
    QPushButton* slide;
    QCheckBox* restoration;
};

} // namespace Bench
} // namespace Kalvex
