#pragma once

#include "RolvoSingleTest.h"

// The carriage: it is driven to its home sensor and must then report itself
// there.
class RolvoTestCarriage : public RolvoSingleTest
{
    Q_OBJECT

public:
    explicit RolvoTestCarriage(TestSuite* suite);

    bool CanRepeat() override { return !HasLeft(); }
    QString GetTip() override;
    void BuildSteps() override;

    // Judges and records the position the reader reports after the move
    // home (its text, millimetres from home); a text that is no number
    // fails unrecorded: nothing was measured.
    bool ReachedHome(const QString& reported);

private:
    bool MoveHome();
};
