#pragma once

#include "SimulatedLumeno.h"

#include <QFrame>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;

namespace Kalvex {
namespace Bench {

// The person's hands and the bench's fault switches for one simulated
// Lumeno, shown under its row in the bench panel: where it is (loose, on a
// plan surface, hanging on the screen) and every fault. Everything goes
// through SimulatedLumeno, so tests reach the same through its API.
class LumenoControls : public QFrame
{
    Q_OBJECT

public:
    LumenoControls(std::shared_ptr<SimulatedLumeno> lumeno, QWidget* parent);

private slots:
    void Update();

private:
    std::shared_ptr<SimulatedLumeno> lumeno;
    QLabel* state;
    QComboBox* place;
    std::map<LumenoFault, QCheckBox*> faults;
};

} // namespace Bench
} // namespace Kalvex
