#pragma once

#include "ReactingHands.h"

#include <QMutex>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedDialto;

// The person's hands on the bench's Dialto. While enabled they do what a
// person following the program's prompts would do, after a reaction time on
// Kalvex::Clock: when the program waits for the instrument they read the
// position dialog (the prompt shown) and hold or release the button or
// turn the dial to the position asked and press; when the emission dialog
// shows its target they hang the Dialto there with the dial down. What
// they do depends only on the calls they see and what the screen shows.
class DialtoHands : public ReactingHands
{
    Q_OBJECT

public:
    // On the scheduler of the bench's own actions (presses).
    explicit DialtoHands(BenchScheduler& scheduler);

    // Cues from the stand-in library (any thread).
    void ProgramWaits(const std::shared_ptr<SimulatedDialto>& dialto);
    void ProgramLooked();
    // The emission dialog's target picture.
    QStringList ScreenTargets() const override;
    // The emission target is shown at this global position (GUI thread).
    void TargetSeen(const QPoint& global) override;

private:
    // fresh: the program just did something, so look after the reaction
    // time; else a look that found nothing new looks again (while looks are
    // left and no other look is due).
    void ScheduleLook(bool fresh);
    void Look(); // GUI thread
    void Perform(qint64 delayMs, const QString& description, std::function<void()> action);

    mutable QMutex mutex; //!< Guards every member below.
    int pendingLooks = 0; // looks scheduled and not yet made
    int looksLeft = 0;
    std::weak_ptr<SimulatedDialto> dialto;
    int lastPrompt = 0;          // the prompt it last acted on
    QPointer<QObject> lastDialog; // the dialog that showed it (GUI thread)
};

} // namespace Bench
} // namespace Kalvex
