#pragma once

#include "UloButtonWaitTest.h"

// Asks for the instrument on its white tile and a press of its button, and
// passes when the library reports the press within 30 seconds.
class UloTestButton : public UloButtonWaitTest
{
    Q_OBJECT

public:
    explicit UloTestButton(TestSuite* suite);

    QString GetTip() override;
    void BuildSteps() override;

private:
    bool Button();
};
