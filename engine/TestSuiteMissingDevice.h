#pragma once

#include "SingleTest.h"
#include "TestSuite.h"

// Runs when the chosen instrument is not connected: the general information,
// the instruments that are connected, and a request to connect the one asked for.
class TestSuiteMissingDevice : public TestSuite
{
    Q_OBJECT

public:
    TestSuiteMissingDevice(QObject* parentWidget, const QString& requestedName);

    void BuildTests() override {}
    void CloseDevice() override {}
};

class TestMissing : public SingleTest
{
    Q_OBJECT

public:
    TestMissing(TestSuite* suite, const QString& deviceName);

    bool CanRepeat() override { return false; }
    QString GetTip() override;
    void BuildSteps() override;

private:
    bool ListConnectedInstruments();
    bool AskToConnect();

    QString deviceName;
};
