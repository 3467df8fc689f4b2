#pragma once

#include "UloSingleTest.h"

// Checks that the table is on the bus, names the Tavio and the table it
// found, and opens both through the table's handle.
class GantroTestOpen : public UloSingleTest
{
    Q_OBJECT

public:
    explicit GantroTestOpen(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;
    void Cleanup() override;

private:
    bool Connection();
    bool OpenInstrument();
};
