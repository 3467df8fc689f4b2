#pragma once

#include "DialogAnswer.h"
#include "UloSingleTest.h"

#include <array>

class UloDialogUIHelper;

// The white transfer: the person takes the Tavio off the Gantro, calibrates
// it on its own tile, measures the table's white reference with it, puts it
// back on the table, and the measured spectrum becomes the table's new
// white base.
//
// Where the procedure leaves a choice, a technician expects this:
// - the insert message names the Tavio's serial number first (%1) and the
//   table's second (%2), as the sentence reads;
// - "Continue" of the insert step is enabled only when the table found
//   carries exactly the Tavio calibrated before and is the table picked
//   (both serial numbers equal the ones noted);
// - revisions 'A' to 'D' show "Gantro2UloRevA.png", later ones
//   "Gantro2UloRevE.png";
// - the white base goes to the table as ULOT_WhiteBaseBlock (ombrix/UloSdk.h).
//
// Every wait is on the test's wait point: device events, the person's
// Continue and Stop all report under its lock, each waiting step starts with
// the events of earlier steps forgotten, and the connect and insert steps
// list the devices again at least every second, so a change the library
// does not report is still seen. While the table picked is off the bus,
// those two steps say so in the dialog and go on once it is back.
class GantroWhiteTransfer : public UloSingleTest
{
    Q_OBJECT

public:
    explicit GantroWhiteTransfer(TestSuite* suite);
    ~GantroWhiteTransfer() override;

    bool CanRepeat() override { return false; }
    void BuildSteps() override;
    void Cleanup() override;

private:
    bool Connection();
    bool SetUpDialog();
    bool ConnectStandalone();
    bool CalibrateTavio();
    bool MeasureWhiteReference();
    bool InsertIntoGantro();
    bool SaveWhiteBase();

    // Forgets what the library reported before the step began; called
    // first, so that nothing the person does once the step shows is lost.
    void ForgetEvents();
    // Listens (again) to device events.
    void Listen();
    static void ULO_CALL DeviceEventHandler(ULO_Handle handle, uint32_t event, void* context);
    // Waits for the Tavio's button (Done) until the test is aborted, the
    // Tavio leaves or it reports something else that no press can follow
    // (Gone as well: otherEvent holds the event); accept() decides (outside
    // the lock) whether a press counts.
    WaitEnd WaitForButton(const std::function<bool()>& accept);
    // The Tavio calibrated in this procedure as a wait looks at it.
    InstrumentLook Tavio();
    bool TavioGone();
    // Waits until Continue (while enabled), an abort or a device change, at
    // most the re-listing interval; true when Continue was given.
    bool WaitForContinueOrChange();
    // Logs how a button wait ended when it did not end with a press.
    void LogButtonWaitEnd(WaitEnd end);
    // Counts the values the library wrote into the white base and judges
    // them; true (and the count kept) when the base is usable.
    bool JudgeWhiteBase();
    // Whether the table picked is on the bus (under any handle).
    bool PickedTablePresent();
    // Shows text, or while the table picked is away the request to
    // connect it again; true while it is there.
    bool ShowHelpUnlessTableAway(const QString& text);


    UloDialogUIHelper* dialog = nullptr;
    DialogAnswer answer{waits};
    // Guarded by the wait point: what the library reported since the
    // waiting step began.
    bool buttonPressed = false; // event 1 of the Tavio
    bool tavioLeft = false;     // event 18 of the Tavio
    bool devicesChanged = false; // any event: the connect and insert steps look again
    uint32_t otherEvent = 0;     // an event of the Tavio that ends a button wait unanswered

    QString shownHelp; // the help text the dialog shows

    QString tableSerial;
    QString tavioSerial;
    char revision = 'A';
    ULO_Handle table = 0;
    ULO_Handle tavio = 0; // read by the event handler; set before it is registered
    bool continueEnabled = false;
    std::array<float, ULO_MAX_SPECTRUM_VALUES> whiteBase{};
    uint32_t whiteBaseCount = 0;
};
