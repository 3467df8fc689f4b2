#pragma once

#include "SimulatedRolvo.h"

#include <QFrame>

#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Kalvex {
namespace Bench {

// The person's hands and the bench's fault switches for one simulated Rolvo,
// shown under its row in the bench panel: insert and remove a chart, and
// every fault. Everything goes through SimulatedRolvo, so tests reach the
// same through its API.
class RolvoControls : public QFrame
{
    Q_OBJECT

public:
    RolvoControls(std::shared_ptr<SimulatedRolvo> reader, QWidget* parent);

private slots:
    void Update();

private:
    std::shared_ptr<SimulatedRolvo> reader;
    QLabel* state;
    QPushButton* insert;
    QPushButton* remove;
    std::map<RolvoFault, QCheckBox*> faults;
    QCheckBox* operatorHands;
};

} // namespace Bench
} // namespace Kalvex
