#pragma once

#include "OperatorHands.h"

#include <QMutex>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedLumeno;

// The automatic operator's hands on the bench's Lumenos. While enabled they
// do, a reaction time after the program asks for it through the toolkit or
// the screen, what a person following the prompts would: lay a Lumeno that
// calibrates its dark current on a plan surface when the program chooses a
// calibration, and hang it on the measurement target the program shows. The
// dialogs themselves are the shared responder's.
class LumenoHands : public OperatorHands
{
public:
    static LumenoHands& Instance();

    // How long a toolkit call waits at most for the hands.
    static constexpr qint64 SettleLimitMs = 20000;

    void SetEnabled(bool on);
    bool Enabled() const override;
    void SetRetries(bool on);
    bool Retries() const override;
    void SetReactionTime(qint64 clockMs);
    qint64 ReactionTime() const override;
    bool Settled() const override;
    QStringList ScreenTargets() const override;
    void TargetSeen(const QPoint& global) override;

    // Cue from the stand-in: the program chose a calibration on this Lumeno.
    void CalibrationChosen(const std::shared_ptr<SimulatedLumeno>& lumeno);
    // Waits (clock time) until nothing is scheduled, at most maxMs; the
    // calls whose answer depends on where the Lumeno is wait here.
    bool WaitUntilSettled(qint64 maxMs);

private:
    LumenoHands();
    void React(std::function<void()> action);

    mutable QMutex mutex; //!< Guards every member below.
    QWaitCondition settled;
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = 600;
    int busy = 0;
};

} // namespace Bench
} // namespace Kalvex
