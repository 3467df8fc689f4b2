#pragma once

#include "ReactingHands.h"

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
class LumenoHands : public ReactingHands
{
    Q_OBJECT

public:
    static LumenoHands& Instance();

    QStringList ScreenTargets() const override;
    void TargetSeen(const QPoint& global) override;

    // Cue from the stand-in: the program chose a calibration on this Lumeno.
    void CalibrationChosen(const std::shared_ptr<SimulatedLumeno>& lumeno);

private:
    LumenoHands();
};

} // namespace Bench
} // namespace Kalvex
