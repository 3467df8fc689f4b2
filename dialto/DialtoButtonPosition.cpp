/*
 * Checks the button and then the dial as a chain of steps. SetUpDialog opens the picture dialog,
 * and Button walks the button through release, press and release. Position then runs for dial
 * positions 0, 1, 2, 3 and 1 again. Every wait goes through WaitUntil with a fresh StepMs deadline
 * per phase and is followed by a new reading, so a wake only prompts another look at the
 * instrument. The expected and reported positions are guarded by a read-write lock. Cleanup undoes
 * the listening and the button mode that Button turns on.
 */
#include "DialtoButtonPosition.h"

#include "Clock.h"
#include "DialtoLibrary.h"
#include "DialtoText.h"

#include <QWidget>

using namespace Ombrix::DeviceDriver::Dialto;
using Helper = DialtoDeviceDialogUIHelper;

DialtoButtonPosition::DialtoButtonPosition(TestSuite* suite)
    : DialtoSingleTest(tr("Button and Sensor Position Test"), "Button and Sensor Position Test", suite)
{
    // Registers Msg with Qt's meta-type system so it can be passed as an argument of a queued,
    // cross-thread slot call to the dialog helper.
    qRegisterMetaType<DialtoDeviceDialog::Msg>("DialtoDeviceDialog::Msg");
}

DialtoButtonPosition::~DialtoButtonPosition()
{
    delete dialog;
}

bool DialtoButtonPosition::CanRepeat()
{
    DialtoSuite* owner = OwnerSuite();
    // Repeatable only while connected, and only when the chip identity the information test stored
    // in the owner suite matches the one the instrument reports now.
    return DialtoLibrary::Instance().GetConnectionStatus() == DIALTO_OK && owner &&
           owner->ChipIdentity() == Option("ChipId");
}

void DialtoButtonPosition::BuildSteps()
{
    AddStep(&DialtoButtonPosition::SetUpDialog);
    AddStep(&DialtoButtonPosition::Button);
    for (int position : {0, 1, 2, 3, 1})
        AddStep([this, position] { return Position(position); });
}

void DialtoButtonPosition::Cleanup()
{
    DialtoLibrary::Instance().ReleaseEventHandler(0);
    StopListening();
    SetOption("UseAdvancedButtonPressMode", "no");
    delete dialog;
    // Cleared so that the destructor and a later SetUpDialog do not delete the helper again.
    dialog = nullptr;
}

int DialtoButtonPosition::ExpectedPosition() const
{
    QReadLocker locker(&lock);
    return expectedPosition;
}

int DialtoButtonPosition::ActualPosition() const
{
    QReadLocker locker(&lock);
    return actualPosition;
}

void DialtoButtonPosition::SetActual(int code)
{
    QWriteLocker locker(&lock);
    // Codes count from DIALTO_POSITION_SUBSTRATE, so DIALTO_POSITION_SUBSTRATE + 2 gives 2, the
    // value Position(2) expects.
    actualPosition = code - DIALTO_POSITION_SUBSTRATE;
}

bool DialtoButtonPosition::WaitUntil(qint64 deadline)
{
    // The time left is clamped at 0, so a deadline already passed still gets one wait that does
    // not block.
    const qint64 left = qMax<qint64>(0, deadline - Kalvex::Clock::Milliseconds());
    const WaitEnd end = WaitForWake(left);
    // Reported as woken so the caller, which checks aborted first, leaves without logging a
    // time-out.
    if (end == WaitEnd::Aborted)
        return true;
    // Consumes the wakes counted so far, so the next wait blocks until something newer arrives.
    TakeWakes();
    // A lost cable counts as news: the next reading tells what happened.
    return end != WaitEnd::TimedOut;
}

void DialtoButtonPosition::LogWrongState(int state, const char* phase)
{
    if (state >= DIALTO_BUTTON_PRESSED && state <= DIALTO_BUTTON_WAS_PRESSED)
        AppendLog(QString(), QString(" (Button at '%1': %2)").arg(phase, DialtoStatusText(state)));
    else
        AppendLog(QString(), QString(" (%1 at '%2')").arg(DialtoStatusText(state), phase));
}

void DialtoButtonPosition::LogTimeout(const QString& developerPattern, int code)
{
    AppendResult(false);
    AppendLog(" (" + tr("Timeout") + ")", developerPattern.arg(DialtoStatusText(code)));
}

bool DialtoButtonPosition::SetUpDialog()
{
    SetActual(DialtoLibrary::Instance().GetDialPosition());
    delete dialog;
    dialog = new DialtoDeviceDialogUIHelper;
    MoveToDialogThread(dialog);
    const bool white = OwnerSuite() ? OwnerSuite()->isWhite : true;
    Call(&Helper::CreateDlg, DialogParent(), Name(), white);
    Call(&Helper::AdjustDeviceImage, ActualPosition());
    return true;
}

bool DialtoButtonPosition::Button()
{
    DialtoLibrary& library = DialtoLibrary::Instance();
    AppendLog(tr("Button", "Name of 'measure button test'"), "Button");
    ListenToEvents();
    SetOption("UseAdvancedButtonPressMode", "yes");
    library.GetButtonState();
    int state = library.GetButtonState();

    // A button already held at the start must first be released, so the press asked for below is a
    // fresh one.
    if (state == DIALTO_BUTTON_PRESSED) {
        Call(&Helper::AdjustMessage, DialtoDeviceDialog::ReleaseButton);
        Call(&Helper::StartProgressTimer);
        // One deadline covers the whole loop, so wakes that still read PRESSED do not extend the
        // 15 s.
        const qint64 deadline = Kalvex::Clock::Milliseconds() + StepMs;
        for (;;) {
            const bool woken = WaitUntil(deadline);
            if (aborted)
                return false;
            // Read even after a time-out so that the log names the last state seen.
            state = library.GetButtonState();
            if (!woken) {
                LogTimeout(" (Timeout - initial down: %1)", state);
                return false;
            }
            if (state == DIALTO_BUTTON_PRESSED)
                continue;
            if (state == DIALTO_BUTTON_NOT_PRESSED)
                break;
            AppendResult(false);
            LogWrongState(state, "not pressed");
            return false;
        }
    }

    Call(&Helper::AdjustMessage, DialtoDeviceDialog::PressButton);
    Call(&Helper::StartProgressTimer);
    library.GetButtonState();
    qint64 deadline = Kalvex::Clock::Milliseconds() + StepMs;
    // A do-while, so the prompt is always followed by a wait and a new reading; the state read
    // before the prompt never counts as the press.
    do {
        const bool woken = WaitUntil(deadline);
        if (aborted)
            return false;
        state = library.GetButtonState();
        if (!woken) {
            LogTimeout(" (Timeout - not pressed: %1)", state);
            return false;
        }
    } while (state == DIALTO_BUTTON_NOT_PRESSED);
    if (state != DIALTO_BUTTON_PRESSED) {
        AppendResult(false);
        LogWrongState(state, "not pressed");
        return false;
    }

    Call(&Helper::AdjustMessage, DialtoDeviceDialog::ReleaseButton);
    Call(&Helper::StartProgressTimer);
    deadline = Kalvex::Clock::Milliseconds() + StepMs;
    // WAS_PRESSED still counts as held; the loop ends on the first reading that is neither state.
    while (state == DIALTO_BUTTON_PRESSED || state == DIALTO_BUTTON_WAS_PRESSED) {
        const bool woken = WaitUntil(deadline);
        if (aborted)
            return false;
        state = library.GetButtonState();
        if (!woken) {
            LogTimeout(" (Timeout - not released: %1)", state);
            return false;
        }
    }
    if (state == DIALTO_BUTTON_NOT_PRESSED) {
        AppendResult(true);
        return true;
    }
    AppendResult(false);
    LogWrongState(state, "not released");
    return false;
}

bool DialtoButtonPosition::Position(int position)
{
    DialtoLibrary& library = DialtoLibrary::Instance();
    AppendLog(DialtoPositionUserText(position), DialtoPositionText(position));
    {
        QWriteLocker locker(&lock);
        expectedPosition = position;
    }
    SetOption("UseAdvancedButtonPressMode", "no");
    ListenToEvents();
    library.GetButtonState();
    library.GetButtonState();
    int code = library.GetDialPosition();

    // The message number is position + 3: position 0 gives TurnToSubstrate (3) and position 3
    // gives TurnToAmbient (6).
    Post(&Helper::AdjustMessage, DialtoDeviceDialog::Msg(position + 3));
    Post(&Helper::StartProgressTimer);
    Call(&Helper::StartDeviceUpdateTimer);
    const qint64 deadline = Kalvex::Clock::Milliseconds() + StepMs;
    for (;;) {
        SetActual(code);
        Call(&Helper::AdjustAllImages, ExpectedPosition(), ActualPosition());
        const bool woken = WaitUntil(deadline);
        if (aborted)
            return false;
        const int state = library.GetButtonState();
        code = library.GetDialPosition();
        if (!woken) {
            LogTimeout(" (Timeout - Current position: %1)", code);
            return false;
        }
        // Turning the dial alone only refreshes the pictures; a reading is judged once the button
        // is no longer reported as not pressed.
        if (state == DIALTO_BUTTON_NOT_PRESSED)
            continue;
        if (code == DIALTO_POSITION_SUBSTRATE + position) {
            AppendResult(true);
            return true;
        }
        AppendResult(false);
        // Codes from substrate to ambient mean another dial position; anything else is logged as a
        // plain status.
        if (code >= DIALTO_POSITION_SUBSTRATE && code <= DIALTO_POSITION_AMBIENT)
            AppendLog(QString(), " (Wrong position: " + DialtoStatusText(code) + ")");
        else
            AppendLog(QString(), " (" + DialtoStatusText(code) + ")");
        return false;
    }
}
