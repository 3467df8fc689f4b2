#pragma once

#include "SimulatedDialto.h"

#include <QFrame>
#include <QGroupBox>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace Kalvex {
namespace Bench {

class DialtoHands;

// The person's hands and the fault switches for one simulated Dialto, under
// its row in the bench panel: the dial, the button (press, hold, release),
// where it lies, and every fault. Everything goes through SimulatedDialto,
// so tests reach the same through its API.
class DialtoControls : public QFrame
{
    Q_OBJECT

public:
    DialtoControls(std::shared_ptr<SimulatedDialto> dialto, QWidget* parent);

private slots:
    void Update();

private:
    std::shared_ptr<SimulatedDialto> dialto;
    QLabel* state;
    QComboBox* dial;
    QComboBox* place;
    std::map<DialtoFault, QCheckBox*> faults;
};

// The panel's switch for the Dialto's automatic operator.
class DialtoOperatorSection : public QGroupBox
{
    Q_OBJECT

public:
    DialtoOperatorSection(DialtoHands& automaticOperator, QWidget* parent);
};

} // namespace Bench
} // namespace Kalvex
