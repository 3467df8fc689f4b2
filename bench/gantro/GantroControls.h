#pragma once

#include "SimulatedGantro.h"

#include <QFrame>

#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Kalvex {
namespace Bench {

// The person's hands and the fault switches for one simulated Gantro, shown
// under its row in the bench panel: the Tavio on or off the table, the
// table's cable and mains, and every fault. Everything goes through
// GantroBench and SimulatedGantro, so tests reach the same through their API.
class GantroControls : public QFrame
{
    Q_OBJECT

public:
    GantroControls(std::shared_ptr<SimulatedGantro> table, QWidget* parent);

private slots:
    void Update();

private:
    std::shared_ptr<SimulatedGantro> table;
    QLabel* state;
    QPushButton* mount;
    QPushButton* cable;
    QCheckBox* power;
    std::map<GantroFault, QCheckBox*> faults;
};

} // namespace Bench
} // namespace Kalvex
