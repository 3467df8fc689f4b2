#pragma once

#include "InstrumentActions.h"
#include "OperatorHands.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedRolvo;

// The bench's automatic operator at the Rolvo: a person who reads the step
// dialog and does what its picture shows to the reader the program has
// open, after a reaction time on Kalvex::Clock: pushes the chart in when it
// shows the chart going in, pulls it out when it shows it coming out. A
// suite that showed no dialog, or the wrong picture, gets no chart.
class RolvoHands : public OperatorHands
{
public:
    static RolvoHands& Instance();

    static constexpr qint64 DefaultReactionMs = 1500;
    // The pictures it acts on.
    static constexpr const char* InsertPicture = "Rolvo_InsertChart.png";
    static constexpr const char* RemovePicture = "Rolvo_RemoveChart.png";

    void SetEnabled(bool on);
    bool Enabled() const override;
    void SetRetries(bool on);
    bool Retries() const override;
    void SetReactionTime(qint64 clockMs);
    qint64 ReactionTime() const override;
    bool Settled() const override;
    QStringList ScreenTargets() const override;
    void TargetSeen(const QPoint& global) override;

    // What the picture at this point asks for, done to the open reader
    // after the reaction time; false when the picture asks nothing of it.
    bool Follow(const QString& picture);

private:
    RolvoHands();
    std::shared_ptr<SimulatedRolvo> OpenReader() const;

    mutable QMutex mutex; //!< Guards every member below.
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = DefaultReactionMs;
    int busy = 0;
    QString lastPicture; // a picture is followed once per showing
    const void* lastDialog = nullptr;
};

} // namespace Bench
} // namespace Kalvex
