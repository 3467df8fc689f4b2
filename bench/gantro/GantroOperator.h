#pragma once

#include "OperatorHands.h"

#include <QObject>
#include <QString>

#include <mutex>

namespace Kalvex {
namespace Bench {

// The automatic operator's hands at the Gantro tables. While enabled it
// follows what the program does through the library: when the program
// listens for a table's events while no Tavio sits on it (the suite's
// request to mount one), it mounts the Tavio a person would take, after a
// reaction time on Kalvex::Clock. Clicking the program's dialogs is the
// prompt responder's; it waits until these hands are settled.
class GantroOperator : public QObject, public OperatorHands
{
    Q_OBJECT

public:
    static GantroOperator& Instance();
    ~GantroOperator() override;

    static constexpr qint64 DefaultReactionMs = 800;

    void SetEnabled(bool on);
    bool Enabled() const override;
    // Retries change nothing here: a Tavio is mounted once per request.
    void SetRetries(bool on);
    bool Retries() const override;
    void SetReactionTime(qint64 clockMs);
    qint64 ReactionTime() const override;
    // Nothing scheduled and no action under way.
    bool Settled() const override;
    QString LastAction() const;

    // Cue from the stand-in library (any thread): the program registered
    // an event handler.
    void ProgramListens();

signals:
    void EnabledChanged(bool on);
    void Acted(const QString& description);

private:
    GantroOperator();
    void MountWhereMissing();

    mutable std::mutex mutex; //!< Guards the members below.
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = DefaultReactionMs;
    int busy = 0;
    QString lastAction;
};

} // namespace Bench
} // namespace Kalvex
