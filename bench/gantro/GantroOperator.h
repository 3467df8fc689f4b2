#pragma once

#include "ReactingHands.h"

#include <QObject>
#include <QString>

namespace Kalvex {
namespace Bench {

// The automatic operator's hands at the Gantro tables. While enabled they
// follow what the program does through the library: when the program
// listens for device events while a table it opened carries no Tavio (the
// suite's request to mount one), they mount the Tavio a person would take,
// a reaction time later. Clicking the program's dialogs is the prompt
// responder's; it waits until these hands are settled.
class GantroOperator : public QObject, public ReactingHands
{
    Q_OBJECT

public:
    static GantroOperator& Instance();

    static constexpr qint64 DefaultReactionMs = 800;

    // Cue from the stand-in library (any thread): the program registered
    // an event handler.
    void ProgramListens();

signals:
    // What the hands did (their thread).
    void Acted(const QString& description);

private:
    GantroOperator();
    void MountWhereMissing();
};

} // namespace Bench
} // namespace Kalvex
