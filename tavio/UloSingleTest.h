#pragma once

#include "SingleTest.h"
#include "UloSuite.h"

#include <functional>
#include <vector>

class QWidget;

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
    // False for good once the instrument has left the bus during the run:
    // its session is gone even if it came back.
    bool IsConnected();
    bool HasLeft();

    // A measured value with the limit a step holds it to, named and in
    // the unit the run's record keeps.
    struct Measured
    {
        QString name;
        double value = 0.0;
        Kalvex::Limit limit;
        QString unit;
    };

protected:
    // Judges every one of them (none is left out of the record because an
    // earlier one failed); true when all pass.
    bool JudgeEach(const std::vector<Measured>& measured);

    ULO_Handle Handle();
    // Throws "Device not opened in previous test" when the open test failed.
    void RequireOpenDevice();
    // Appends " (LastErrorText - LastErrorNumber)" after ": Fail"; returns false.
    bool LibraryFailure();

    // Device events of this test's instrument reach DeviceEvent() on the
    // library's thread while the test listens.
    void ListenToDeviceEvents();
    void StopListeningToDeviceEvents();
    virtual void DeviceEvent(uint32_t event);

    // Gone once IsConnected() says so; a departure the library reported
    // (event 18) is looked at at once.
    InstrumentLook Instrument() override;

    // The main window as a widget, the parent of the test's dialogs.
    QWidget* DialogParent();

private:
    static void ULO_CALL DeviceEventHandler(ULO_Handle handle, uint32_t event, void* context);
};

// Reads a device option of any handle, with the library's buffer rules.
QString UloDeviceOption(ULO_Handle handle, const QString& key);
// The library's device handles, copied at once: reading options may call
// into the library again and end the list's validity.
std::vector<ULO_Handle> UloDeviceHandles();
