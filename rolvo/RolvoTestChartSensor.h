#pragma once

#include "RolvoSingleTest.h"

// The chart sensor at the feeder: with the feeder empty, the person inserts
// the test chart and takes it out again, and the sensor must see both within
// the time the dialog shows.
class RolvoTestChartSensor : public RolvoSingleTest
{
    Q_OBJECT

public:
    // How long the person has for each handling, in seconds.
    static constexpr int kSeconds = 30;

    explicit RolvoTestChartSensor(TestSuite* suite);

    bool CanRepeat() override { return !HasLeft(); }
    QString GetTip() override;
    void BuildSteps() override;

private:
    bool EmptyFeeder();
    bool Insert();
    bool Remove();
    // One handling: the dialog, the wait, the log.
    bool Handle(bool inserted, const QString& picture, const QString& text);
};
