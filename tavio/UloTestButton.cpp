/*
 * Runs the button test in two steps. The first shows a step dialog with the picture for the
 * instrument's generation. The second waits up to 30 seconds for the press that the base class
 * records from device events. When the wait fails, the second step turns the way it ended into log
 * text, checking time-out first, then a departure, then Stop.
 */
#include "UloTestButton.h"

#include "UloLibraryText.h"

namespace {
constexpr int kSeconds = 30;
}

UloTestButton::UloTestButton(TestSuite* suite) : UloButtonWaitTest(tr("Button test"), "Button Test", suite) {}

QString UloTestButton::GetTip()
{
    return tip.isEmpty() ? tr("Press the measurement button on your Tavio.") : tip;
}

void UloTestButton::BuildSteps()
{
    AddStep([this] {
        return ShowStepDialog(OwnerSuite()->IsFirstGeneration() ? "UloCalibrateA.png" : "UloCalibrateE.png", kSeconds);
    });
    AddStep(&UloTestButton::Button);
}

bool UloTestButton::Button()
{
    AppendLog(tr("Button", "Name of 'button test'"), "Button");
    // Cleared first: a press that comes while the handler is being
    // registered must count.
    ResetLastEvent();
    ListenToDeviceEvents();
    SetHelpText(tr("Please make sure the Tavio instrument is placed properly on the matching white tile.\n"
                   "Then press the measurement button on the instrument."));
    StartProgressTimer();

    const WaitEnd end = WaitForButton(kSeconds * 1000);
    const bool pressed = end == WaitEnd::Done;
    AppendResult(pressed);
    if (pressed)
        return true;
    // The last event seen explains a wait that ended early. A departure is recognised from either
    // that event or the suite's flag, and any other event is logged by its number.
    const int last = LastEvent();
    if (end == WaitEnd::TimedOut)
        AppendLog(" (" + tr("Timeout") + ")", " (Timeout)");
    else if (last == ULO_EVENT_DISCONNECTED || HasLeft())
        AppendLog(" (" + Ombrix::DeviceDriver::Ulo::DeviceEventText(ULO_EVENT_DISCONNECTED) + ")",
                  " (device disconnected)");
    else if (aborted)
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
    else
        AppendLog(QString(), QString(" (Button 'not pressed': %1)").arg(last));
    return false;
}
