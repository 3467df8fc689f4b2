#pragma once

#include "SingleTest.h"
#include "UloSuite.h"

// Base of every Tavio and scanning-table test: the library calls on the
// suite's instrument.
class UloSingleTest : public SingleTest
{
    Q_OBJECT

public:
    UloSingleTest(const QString& name, const QString& developerName, TestSuite* suite);

    UloSuite* OwnerSuite() override;

    // The value of a device option; empty when it cannot be read.
    QString GetOption(const QString& key);
    QString GetOptionById(int number, int bufferSize = 1024);
    ULO_Result SetOption(const QString& key, const QString& value);
    bool IsConnected();

protected:
    ULO_Handle Handle();
    // Throws "Device not opened in previous test" when the open test failed.
    void RequireOpenDevice();
};

// Reads a device option of any handle, with the library's buffer rules.
QString UloDeviceOption(ULO_Handle handle, const QString& key);
