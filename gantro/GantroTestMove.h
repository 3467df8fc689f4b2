#pragma once

#include "GantroMovingTest.h"

// The table's mechanics: re-opening, the home position, a move, the
// positioning accuracy at five points and the electrostatic foil.
class GantroTestMove : public GantroMovingTest
{
    Q_OBJECT

public:
    explicit GantroTestMove(TestSuite* suite);

    void BuildSteps() override;
    void Cleanup() override;

private:
    bool Reopen();
    bool HomePosition();
    bool Move();
    bool Position();
    bool ElectrostaticFoil();
};
