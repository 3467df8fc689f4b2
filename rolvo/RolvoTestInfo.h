#pragma once

#include "RolvoSingleTest.h"

// Opens the reader and writes its identity into the report; the serial
// number also titles the report. A reader that cannot be opened ends the run.
class RolvoTestInfo : public RolvoSingleTest
{
    Q_OBJECT

public:
    explicit RolvoTestInfo(TestSuite* suite);

    bool CanRepeat() override { return false; }
    QString GetTip() override;
    void BuildSteps() override;

private:
    bool Open();
    bool SerialNumber();
    bool Firmware();
};
