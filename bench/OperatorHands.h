#pragma once

#include <QPoint>
#include <QStringList>

namespace Kalvex {
namespace Bench {

// One family's automatic operator, as the bench's dialog responder sees it.
// The hands on an instrument are the family's own business (they react to
// what the program does through the instrument's library); answering the
// program's dialogs is done once for every family by the PromptResponder,
// which runs while any registered family's operator is enabled, waits until
// every enabled one is settled before it clicks, and only repeats or
// presses twice when an enabled one has its retries on.
class OperatorHands
{
public:
    virtual ~OperatorHands();

    virtual bool Enabled() const = 0;
    virtual bool Retries() const = 0;
    // Clock milliseconds a person takes to react.
    virtual qint64 ReactionTime() const = 0;
    // Nothing of its own is scheduled or under way.
    virtual bool Settled() const = 0;
    // Object names of the on-screen measurement targets its instruments
    // hang on (see ScreenProbe); none by default.
    virtual QStringList ScreenTargets() const;
    // GUI thread: such a target is shown at this global position, before
    // anything in the dialog is clicked.
    virtual void TargetSeen(const QPoint& global);
};

// Hands are process-long objects; unregister before destroying one.
void RegisterHands(OperatorHands* hands);
void UnregisterHands(OperatorHands* hands);
// Call from any thread after a family's operator was switched on or off or
// became settled: the responder starts, stops or looks again.
void HandsChanged();

// What the responder asks of all enabled hands together.
namespace EnabledHands {
bool Any();
bool Settled();
bool Retries();
qint64 ReactionTime();
// Each enabled family's hands see the targets of theirs that are shown.
void ShowTargets();
} // namespace EnabledHands

} // namespace Bench
} // namespace Kalvex
