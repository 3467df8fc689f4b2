/*
 * Plays the person at a Rolvo reader's feeder. The shared RolvoHands watches the screen for the
 * insert and remove pictures and, when one newly appears, inserts or removes the chart in every
 * open reader through React. It also registers, once at load, the named insertChart and
 * removeChart actions together with the Rolvo faults for tools.
 */
#include "RolvoHands.h"

#include "InstrumentActions.h"
#include "RolvoBench.h"
#include "ScreenProbe.h"

namespace Kalvex {
namespace Bench {

RolvoHands& RolvoHands::Instance()
{
    static RolvoHands* hands = new RolvoHands; // process-long, as the responder expects
    return *hands;
}

RolvoHands::RolvoHands() : ReactingHands(QStringLiteral("Rolvo hands")) {}

QStringList RolvoHands::ScreenTargets() const
{
    return {InsertPicture, RemovePicture};
}

void RolvoHands::TargetSeen(const QPoint& global)
{
    QString picture;
    QLabel* label = ScreenProbe::PictureAt(global, &picture);
    // Returns early when the same label shows the same picture as last time, so a picture that
    // stays up acts once; any other picture still becomes the one followed.
    if (!Enabled() || !label || (followed == label && followedPicture == picture))
        return;
    followed = label;
    followedPicture = picture;
    const bool insert = picture == InsertPicture;
    if (!insert && picture != RemovePicture)
        return;
    React([this, insert] {
        for (const auto& reader : RolvoBench::Instance().Instruments()) {
            if (!reader->IsOpen())
                continue;
            insert ? reader->InsertChart() : reader->RemoveChart();
            Did((insert ? QStringLiteral("inserted the chart into %1") : QStringLiteral("removed the chart from %1"))
                    .arg(reader->Id()));
        }
    });
}

namespace {

// What tools do to the bench's Rolvos by name: the fault switches and the
// person's hands at the feeder.
bool Act(const std::shared_ptr<SimulatedRolvo>& reader, const OperatorAction& action)
{
    if (action.verb == QLatin1String("insertChart"))
        reader->InsertChart();
    else if (action.verb == QLatin1String("removeChart"))
        reader->RemoveChart();
    else
        return false;
    return true;
}

const bool registered = RegisterFamilyActions<RolvoBench, RolvoHands>(RolvoFaults(), Act);

} // namespace

} // namespace Bench
} // namespace Kalvex
