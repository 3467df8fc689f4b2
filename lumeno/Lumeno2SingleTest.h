#pragma once

#include "Lumeno2Suite.h"
#include "SingleTest.h"

#include <functional>
#include <memory>

class Lumeno2;
class QWidget;

// Base of the Lumeno tests: the suite's instrument and the waits that end
// when the instrument leaves.
class Lumeno2SingleTest : public SingleTest
{
    Q_OBJECT

public:
    Lumeno2SingleTest(const QString& name, const QString& developerName, TestSuite* suite);

    Lumeno2Suite* OwnerSuite() override;
    // The suite's instrument; throws when there is none.
    std::shared_ptr<Lumeno2> Device();

protected:
    // Gone once the instrument has left the bus; the toolkit reports no
    // departure, so only the look tells.
    InstrumentLook Instrument() override;
    bool StillConnected();

    // Runs a call on the instrument; true when it returned. A toolkit
    // failure of an instrument that has left (its session is gone) fails
    // the step as a departure, with the toolkit's message for support;
    // any other failure goes on to the runner.
    bool OnInstrument(const std::function<void()>& call);
    // Fails the step because the instrument left; returns false.
    bool Departed(const QString& detail = QString());

    // The main window as a widget, the parent of the test's dialogs.
    QWidget* DialogParent();
};
