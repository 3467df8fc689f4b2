/*
 * Keeps a process-wide list of automatic operators and answers, for the dialog responder, what all
 * the enabled ones amount to together. HandsChanged hops to the GUI thread and there creates,
 * deletes or wakes the single PromptResponder, depending on whether any hands are enabled. The
 * EnabledHands queries each take a snapshot of the enabled hands under the registry lock, then ask
 * those hands outside it.
 */
#include "OperatorHands.h"

#include "PromptResponder.h"
#include "ScreenProbe.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Kalvex {
namespace Bench {

OperatorHands::~OperatorHands() = default;

QStringList OperatorHands::ScreenTargets() const
{
    return {};
}

void OperatorHands::TargetSeen(const QPoint&)
{
}

namespace {

std::mutex registryMutex;
std::vector<OperatorHands*>& Registry()
{
    // The list holds plain pointers and owns none of the hands.
    static std::vector<OperatorHands*> hands;
    return hands;
}

// Enabled() is asked under the lock; the callers then use the copy unlocked.
std::vector<OperatorHands*> Enabled()
{
    std::vector<OperatorHands*> enabled;
    std::lock_guard lock(registryMutex);
    for (OperatorHands* hands : Registry()) {
        if (hands->Enabled())
            enabled.push_back(hands);
    }
    return enabled;
}

QPointer<PromptResponder>& Responder()
{
    static QPointer<PromptResponder> responder; // GUI thread only
    return responder;
}

} // namespace

void RegisterHands(OperatorHands* hands)
{
    {
        std::lock_guard lock(registryMutex);
        Registry().push_back(hands);
    }
    // This is called after the lock is released: on the GUI thread, invokeMethod runs the lambda
    // directly, and its Any() takes the same lock.
    HandsChanged();
}

void UnregisterHands(OperatorHands* hands)
{
    std::lock_guard lock(registryMutex);
    auto& registry = Registry();
    // Erase-remove drops every copy of the pointer; this does not notify the responder.
    registry.erase(std::remove(registry.begin(), registry.end(), hands), registry.end());
}

void HandsChanged()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication there are no widgets to answer, so no responder is made.
    if (!application)
        return;
    // The responder watches widgets, so it lives on the GUI thread.
    QMetaObject::invokeMethod(application, [application] {
        QPointer<PromptResponder>& responder = Responder();
        const bool wanted = EnabledHands::Any();
        // The responder is started when hands are wanted and none exists, deleted when none are
        // wanted, and otherwise told to look again.
        if (wanted && !responder)
            responder = new PromptResponder(application);
        else if (!wanted && responder)
            delete responder;
        else if (responder)
            responder->LookAgain();
    });
}

namespace EnabledHands {

bool Any()
{
    return !Enabled().empty();
}

bool Settled()
{
    const auto enabled = Enabled();
    // This is true when no hands are enabled.
    return std::all_of(enabled.begin(), enabled.end(), [](OperatorHands* hands) { return hands->Settled(); });
}

bool Retries()
{
    const auto enabled = Enabled();
    return std::any_of(enabled.begin(), enabled.end(), [](OperatorHands* hands) { return hands->Retries(); });
}

qint64 ReactionTime()
{
    qint64 longest = 0;
    // The slowest enabled family sets the pace; the result is 0 when none are enabled.
    for (OperatorHands* hands : Enabled())
        longest = std::max(longest, hands->ReactionTime());
    return longest;
}

void ShowTargets()
{
    for (OperatorHands* hands : Enabled()) {
        if (const auto target = ScreenProbe::FindTarget(hands->ScreenTargets()))
            hands->TargetSeen(*target);
    }
}

} // namespace EnabledHands

} // namespace Bench
} // namespace Kalvex
