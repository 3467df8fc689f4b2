#pragma once

#include "RolvoSingleTest.h"

// The carriage: it is driven to its home sensor and must then report itself
// there.
class RolvoTestCarriage : public RolvoSingleTest
{
    Q_OBJECT

public:
    // How far from home (millimetres) the carriage may report itself after
    // a move home.
    static constexpr double kHomeTolerance = 0.5;

    explicit RolvoTestCarriage(TestSuite* suite);

    bool CanRepeat() override { return !HasLeft(); }
    QString GetTip() override;
    void BuildSteps() override;

    // Whether a reported position (millimetres) counts as home.
    static bool AtHome(double millimetres);

private:
    bool MoveHome();
};
