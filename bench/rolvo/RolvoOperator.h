#pragma once

#include "OperatorHands.h"

#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedRolvo;

// The bench's automatic operator at the Rolvo: a person who reads the step
// dialog and does to the reader the program has open what its picture
// shows, after a reaction time on Kalvex::Clock: pushes the chart in when
// the picture shows it going in, pulls it out when it shows it coming out.
// A suite that showed no dialog, or the wrong picture, gets no chart.
// KALVEX_BENCH_OPERATOR=1 switches it on at start, like the Tavio's.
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

private:
    RolvoHands();
    // Does what the picture asks to the open reader, after the reaction time.
    void Follow(const QString& picture);

    mutable QMutex mutex; //!< Guards every member below.
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = DefaultReactionMs;
    int busy = 0;
    QPointer<QLabel> followed; // GUI thread: the picture last followed, once per showing
    QString followedPicture;
};

} // namespace Bench
} // namespace Kalvex
