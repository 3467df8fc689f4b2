#pragma once

#include "SimulatedTavio.h"

#include <QFrame>
#include <QGroupBox>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace Kalvex {
namespace Bench {

class TavioHands;

// The person's hands and the bench's fault switches for one simulated Tavio,
// shown under its row in the bench panel: where it lies, its button, a slide
// along the ruler, and every fault. Everything goes through SimulatedTavio,
// so tests reach the same through its API.
class TavioControls : public QFrame
{
    Q_OBJECT

public:
    TavioControls(std::shared_ptr<SimulatedTavio> tavio, QWidget* parent);

private slots:
    void Update();

private:
    std::shared_ptr<SimulatedTavio> tavio;
    QLabel* state;
    QComboBox* place;
    QPushButton* press;
    QDoubleSpinBox* distance;
    QPushButton* slide;
    QCheckBox* restoration;
    std::map<TavioFault, QCheckBox*> faults;
};

// The panel's switch for the automatic operator and what it did last.
class OperatorSection : public QGroupBox
{
    Q_OBJECT

public:
    OperatorSection(TavioHands& automaticOperator, QWidget* parent);

private:
    QCheckBox* enabled;
    QLabel* lastAction;
};

} // namespace Bench
} // namespace Kalvex
