#include "LumenoHands.h"

#include "Clock.h"
#include "LumenoBench.h"
#include "LumenoLog.h"
#include "SimulatedLumeno.h"
#include "ombrix/LumenoToolkit.h"

#include <thread>

namespace Kalvex {
namespace Bench {

namespace {

bool Wanted(const char* variable)
{
    const QByteArray wish = qgetenv(variable).trimmed().toLower();
    return wish == "1" || wish == "on" || wish == "true" || wish == "yes";
}

} // namespace

LumenoHands& LumenoHands::Instance()
{
    static LumenoHands* hands = [] {
        auto* created = new LumenoHands; // process-long, as the responder expects
        RegisterHands(created);
        return created;
    }();
    return *hands;
}

LumenoHands::LumenoHands()
{
    enabled = Wanted("KALVEX_BENCH_OPERATOR");
    retries = Wanted("KALVEX_BENCH_OPERATOR_RETRIES");
}

void LumenoHands::SetEnabled(bool on)
{
    {
        QMutexLocker lock(&mutex);
        if (enabled == on)
            return;
        enabled = on;
        settled.wakeAll();
    }
    qCInfo(lcLumeno) << "operator's hands on the Lumenos" << (on ? "on" : "off");
    HandsChanged();
}

bool LumenoHands::Enabled() const
{
    QMutexLocker lock(&mutex);
    return enabled;
}

void LumenoHands::SetRetries(bool on)
{
    QMutexLocker lock(&mutex);
    retries = on;
}

bool LumenoHands::Retries() const
{
    QMutexLocker lock(&mutex);
    return retries;
}

void LumenoHands::SetReactionTime(qint64 clockMs)
{
    QMutexLocker lock(&mutex);
    reactionMs = qMax<qint64>(0, clockMs);
}

qint64 LumenoHands::ReactionTime() const
{
    QMutexLocker lock(&mutex);
    return reactionMs;
}

bool LumenoHands::Settled() const
{
    QMutexLocker lock(&mutex);
    return !enabled || busy == 0;
}

QStringList LumenoHands::ScreenTargets() const
{
    return SimulatedLumeno::ScreenTargets();
}

void LumenoHands::TargetSeen(const QPoint& global)
{
    if (!Enabled())
        return;
    for (const auto& lumeno : LumenoBench::Instance().Instruments()) {
        if (!lumeno->IsOpen()
            || (lumeno->Placement() == LumenoPlacement::Screen && lumeno->ScreenPosition() == global))
            continue;
        qCInfo(lcLumeno).noquote() << "operator: hang" << lumeno->Id() << "on the target on the screen";
        lumeno->HangOnScreenAt(global);
    }
}

void LumenoHands::CalibrationChosen(const std::shared_ptr<SimulatedLumeno>& lumeno)
{
    if (!Enabled() || !lumeno->Supports(VRN_FUNCTION_DARK_CURRENT)
        || lumeno->Placement() == LumenoPlacement::Covered)
        return;
    React([lumeno] {
        qCInfo(lcLumeno).noquote() << "operator: lay" << lumeno->Id() << "on a plan surface";
        lumeno->Place(LumenoPlacement::Covered);
    });
}

void LumenoHands::React(std::function<void()> action)
{
    qint64 delay = 0;
    {
        QMutexLocker lock(&mutex);
        ++busy;
        delay = reactionMs;
    }
    // The hands keep their own time; the program's thread only waits for
    // them where the answer depends on them.
    std::thread([this, delay, action = std::move(action)] {
        Clock::Sleep(delay);
        if (Enabled())
            action();
        {
            QMutexLocker lock(&mutex);
            --busy;
            settled.wakeAll();
        }
        // The responder waits for settled hands before it clicks.
        HandsChanged();
    }).detach();
}

bool LumenoHands::WaitUntilSettled(qint64 maxMs)
{
    QMutexLocker lock(&mutex);
    const qint64 end = Clock::Milliseconds() + Clock::AtLeastReal(maxMs, 2000);
    while (enabled && busy > 0) {
        const qint64 left = end - Clock::Milliseconds();
        if (left <= 0)
            return false;
        Clock::Wait(settled, mutex, left);
    }
    return true;
}

} // namespace Bench
} // namespace Kalvex
