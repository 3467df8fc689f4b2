#pragma once

#include "ReactingHands.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Kalvex {
namespace Bench {

// The bench's automatic operator at the Rolvo: a person who reads the step
// dialog and does to the reader the program has open what its picture
// shows, a reaction time later: pushes the chart in when the picture shows
// it going in, pulls it out when it shows it coming out. A suite that showed
// no dialog, or the wrong picture, gets no chart.
class RolvoHands : public ReactingHands
{
    Q_OBJECT

public:
    static RolvoHands& Instance();

    // The pictures it acts on.
    static constexpr const char* InsertPicture = "Rolvo_InsertChart.png";
    static constexpr const char* RemovePicture = "Rolvo_RemoveChart.png";

    QStringList ScreenTargets() const override;
    void TargetSeen(const QPoint& global) override;

private:
    RolvoHands();

    QPointer<QLabel> followed; // GUI thread: the picture last followed, once per showing
    QString followedPicture;
};

} // namespace Bench
} // namespace Kalvex
