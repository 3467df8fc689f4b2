#pragma once

#include "DialogAnswer.h"
#include "UloSingleTest.h"

class UloDialogUIHelper;

// Makes sure the Tavio sits on the table and opens through it: without one
// it asks the person to mount it and waits for the table to report it.
class GantroTestMount : public UloSingleTest
{
    Q_OBJECT

public:
    explicit GantroTestMount(TestSuite* suite);
    ~GantroTestMount() override;

    bool CanRepeat() override { return false; }
    QString GetTip() override;
    void BuildSteps() override;
    void Cleanup() override;

protected:
    void DeviceEvent(uint32_t event) override;

private:
    bool MountTavio();
    bool OpenTavio();
    void ShowMountDialog();
    // Waits until done() holds (under the wait point's lock), the test is
    // aborted or the table leaves the bus; false unless done() held.
    bool WaitOnTable(const std::function<bool()>& done);
    // The table as a wait looks at it: gone once it reported its departure
    // or the library no longer finds it (remembered in tableLeft).
    InstrumentLook Table();

    UloDialogUIHelper* stepDialog = nullptr;
    DialogAnswer answer{waits};
    // Guarded by the wait point: what the table reported while the step listened.
    bool attachReported = false;
    bool tableLeft = false;
};
