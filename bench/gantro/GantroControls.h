#pragma once

#include "InstrumentControls.h"
#include "SimulatedGantro.h"

class QCheckBox;
class QPushButton;

namespace Kalvex {
namespace Bench {

// The panel row of one simulated Gantro: the Tavio on or off the table, the
// table's cable and mains, and every fault. Everything goes through
// GantroBench and SimulatedGantro, so tests reach the same through their API.
class GantroControls : public InstrumentControls
{
    Q_OBJECT

public:
    GantroControls(std::shared_ptr<SimulatedGantro> table, QWidget* parent);

private:
    void Follow() override;

    std::shared_ptr<SimulatedGantro> table;
    QPushButton* mount;
    QPushButton* cable;
    QCheckBox* power;
};

} // namespace Bench
} // namespace Kalvex
