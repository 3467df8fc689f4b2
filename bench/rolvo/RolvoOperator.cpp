/*
 * Implements the automatic operator for the bench's Rolvo readers and registers it, with the Rolvo
 * tool actions, during static start-up. The screen probe hands TargetSeen a global point.
 * PictureAt maps that point to the labelled picture beneath it. Follow turns the insert or remove
 * picture into a detached thread that, after the reaction time on the bench clock, inserts or
 * removes the chart in every open reader. One mutex guards the switches, the reaction time and the
 * busy count that Settled reads. HandsChanged is called whenever the switch flips or a reaction
 * ends.
 */
#include "RolvoOperator.h"

#include "BenchLog.h"
#include "Clock.h"
#include "InstrumentActions.h"
#include "RolvoBench.h"

#include <QApplication>
#include <QWidget>

#include <thread>

namespace Kalvex {
namespace Bench {

namespace {

// The shown picture, with its name, that covers this global point.
QLabel* PictureAt(const QPoint& global, QString& name)
{
    // Walks the visible top-level windows and returns the first visible label whose "picture"
    // property is non-empty and whose on-screen rectangle holds the point. Labels without the
    // property never match.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            const QString picture = label->property("picture").toString();
            if (picture.isEmpty() || !label->isVisible())
                continue;
            // The rectangle is rebuilt in global coordinates from the label's mapped top-left
            // corner. For example, a 200x100 label whose corner maps to (300, 400) holds x 300 to
            // 499 and y 400 to 499.
            if (QRect(label->mapToGlobal(QPoint(0, 0)), label->size()).contains(global)) {
                name = picture;
                return label;
            }
        }
    }
    return nullptr;
}

} // namespace

RolvoHands& RolvoHands::Instance()
{
    // The function-local static is built on first call; the registration below makes that call
    // during static initialisation.
    static RolvoHands hands;
    return hands;
}

RolvoHands::RolvoHands()
{
    // Only the exact value "1" switches the operator or its retries on at start; any other value,
    // or an unset variable, leaves them off.
    enabled = qEnvironmentVariable("KALVEX_BENCH_OPERATOR") == "1";
    retries = qEnvironmentVariable("KALVEX_BENCH_OPERATOR_RETRIES") == "1";
}

void RolvoHands::SetEnabled(bool on)
{
    {
        QMutexLocker lock(&mutex);
        enabled = on;
    }
    // Called after the lock is released, so a listener that reads Enabled back does not block on
    // the mutex this thread holds.
    HandsChanged();
}

bool RolvoHands::Enabled() const
{
    QMutexLocker lock(&mutex);
    return enabled;
}

void RolvoHands::SetRetries(bool on)
{
    QMutexLocker lock(&mutex);
    retries = on;
}

bool RolvoHands::Retries() const
{
    QMutexLocker lock(&mutex);
    return retries;
}

void RolvoHands::SetReactionTime(qint64 clockMs)
{
    QMutexLocker lock(&mutex);
    // Negative times are clamped, so -200 reacts at once rather than handing Clock::Sleep a
    // negative delay.
    reactionMs = qMax<qint64>(0, clockMs);
}

qint64 RolvoHands::ReactionTime() const
{
    QMutexLocker lock(&mutex);
    return reactionMs;
}

bool RolvoHands::Settled() const
{
    QMutexLocker lock(&mutex);
    // False from the moment Follow counts a reaction until its thread has acted on every open
    // reader.
    return busy == 0;
}

QStringList RolvoHands::ScreenTargets() const
{
    return {InsertPicture, RemovePicture};
}

void RolvoHands::TargetSeen(const QPoint& global)
{
    QString picture;
    QLabel* label = PictureAt(global, picture);
    // The same label showing the same picture is seen again and again while it stays on screen,
    // and only the first sighting acts. A new label, or the same label switched to the other
    // picture, acts again. Because followed is a QPointer, a deleted label reads as null, so a
    // later label always counts as new.
    if (!label || (followed == label && followedPicture == picture))
        return;
    followed = label;
    followedPicture = picture;
    Follow(picture);
}

void RolvoHands::Follow(const QString& picture)
{
    // The picture is already recorded as followed when this returns early for an unknown picture
    // or a disabled operator. As a result, switching on later does not react to a picture that is
    // still shown.
    const bool insert = picture == InsertPicture;
    if (!insert && picture != RemovePicture)
        return;
    qint64 delay = 0;
    {
        QMutexLocker lock(&mutex);
        if (!enabled)
            return;
        // busy is raised under the same lock that checked enabled and before the thread starts, so
        // Settled turns false at once.
        ++busy;
        delay = reactionMs;
    }
    // The person's hands move on their own time, never on the GUI thread.
    std::thread([this, insert, delay] {
        Clock::Sleep(delay);
        // Every open reader gets the chart, not only one tied to the picture. A closed reader is
        // skipped, so a suite that never opened its reader sees no chart.
        for (const auto& reader : RolvoBench::Instance().Readers()) {
            if (!reader->IsOpen())
                continue;
            qCInfo(lcBench).noquote() << "operator:" << (insert ? "inserts the chart into" : "removes the chart from")
                                      << reader->Id();
            insert ? reader->InsertChart() : reader->RemoveChart();
        }
        {
            QMutexLocker lock(&mutex);
            --busy;
        }
        // Runs on the worker thread after busy has dropped, so observers already see Settled true.
        HandsChanged();
    }).detach();
}

namespace {

// What tools do to the bench's Rolvos by name: the fault switches and the
// person's hands at the feeder.
class RolvoActions : public InstrumentActions
{
public:
    bool Knows(const QString& benchId) const override { return RolvoBench::Instance().Reader(benchId) != nullptr; }

    QStringList FaultNames() const override
    {
        QStringList names;
        for (RolvoFault fault : SimulatedRolvo::AllFaults())
            names << SimulatedRolvo::FaultName(fault);
        return names;
    }

    // Returns false both for an unknown bench id and for a name that matches no FaultName exactly.
    bool SetFault(const QString& benchId, const QString& name, bool on) override
    {
        const auto reader = RolvoBench::Instance().Reader(benchId);
        for (RolvoFault fault : SimulatedRolvo::AllFaults()) {
            if (reader && SimulatedRolvo::FaultName(fault) == name) {
                reader->SetFault(fault, on);
                return true;
            }
        }
        return false;
    }

    // Only insertChart and removeChart are understood. Unlike the automatic hands, they act on the
    // reader whether its session is open or not.
    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        const auto reader = RolvoBench::Instance().Reader(benchId);
        if (!reader)
            return false;
        if (action.verb == "insertChart")
            reader->InsertChart();
        else if (action.verb == "removeChart")
            reader->RemoveChart();
        else
            return false;
        return true;
    }

    void SetAutomaticOperator(bool enabled) override { RolvoHands::Instance().SetEnabled(enabled); }
};

// Runs during static initialisation of this file's objects, before main, and builds the hands
// singleton, which reads its environment switches then.
const bool registered = [] {
    RegisterInstrumentActions(std::make_shared<RolvoActions>());
    RegisterHands(&RolvoHands::Instance());
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex
