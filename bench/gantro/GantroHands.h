#pragma once

#include "ReactingHands.h"

#include <QString>

namespace Kalvex {
namespace Bench {

// The automatic operator's hands at the Gantro tables. While enabled they
// follow what the program does, a reaction time later:
// - it listens for device events while a table it opened carries no Tavio
//   (the suite's request to mount one): they mount the Tavio a person would
//   take;
// - its dialog shows the Tavio connected straight to the computer
//   ("GantroW1.jpg"): they take the Tavio off its table and plug it in on
//   its own;
// - its dialog shows a Tavio going into a Gantro ("Gantro2UloRev?.png"):
//   they put the Tavio lying beside a table back on it.
// Clicking the program's dialogs is the prompt responder's; it waits until
// these hands are settled.
class GantroHands : public ReactingHands
{
    Q_OBJECT

public:
    static GantroHands& Instance();

    static constexpr qint64 DefaultReactionMs = 800;

    // Cue from the stand-in library (any thread): the program registered
    // an event handler.
    void ProgramListens();

    // The pictures these hands act on.
    static constexpr const char* StandalonePicture = "GantroW1.jpg";
    QStringList ScreenTargets() const override;
    void TargetSeen(const QPoint& global) override;

private:
    GantroHands();
    void MountWhereMissing();
    void TakeTaviosOff();
    void PutTaviosBack();
};

} // namespace Bench
} // namespace Kalvex
