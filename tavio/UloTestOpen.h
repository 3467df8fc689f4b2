#pragma once

#include "UloSingleTest.h"

// Checks the connection and opens the instrument; records the hardware
// revision that later tests choose their pictures by.
class UloTestOpen : public UloSingleTest
{
    Q_OBJECT

public:
    explicit UloTestOpen(TestSuite* suite);

    bool CanRepeat() override { return false; }
    QString GetTip() override;
    void BuildSteps() override;

private:
    bool Connection();
    bool OpenInstrument();
    // The device-data block for the report when opening failed; empty when
    // the memory cannot be read.
    QString InspectionBlock();
};
