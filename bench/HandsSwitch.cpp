/*
 * Switches one family's operator hands and tracks all of them process-wide. Each HandsSwitch joins
 * AllHands when made and leaves when destroyed; its mutex and condition let library calls wait
 * while busy is above zero. A switch tells the responder, then the subclass hook, then AllHands'
 * signal, with no lock held.
 */
#include "HandsSwitch.h"

#include "Clock.h"

#include <QMutexLocker>

#include <algorithm>

namespace Kalvex {
namespace Bench {

HandsSwitch::HandsSwitch(bool enabledAtStart)
    : enabled(enabledAtStart), retries(Wanted("KALVEX_BENCH_OPERATOR_RETRIES"))
{
    RegisterHands(this);
    AllHands& all = AllHands::Instance();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.hands.push_back(this);
}

HandsSwitch::~HandsSwitch()
{
    UnregisterHands(this);
    AllHands& all = AllHands::Instance();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.hands.erase(std::remove(all.hands.begin(), all.hands.end(), this), all.hands.end());
}

bool HandsSwitch::Wanted(const char* variable)
{
    const QByteArray wish = qgetenv(variable).trimmed().toLower();
    // Trimmed and lowercased, so " On " counts; unset or anything else is no.
    return wish == "1" || wish == "on" || wish == "true" || wish == "yes";
}

void HandsSwitch::SetEnabled(bool on)
{
    {
        QMutexLocker lock(&mutex);
        // The same state returns early, so no hook or signal fires.
        if (enabled == on)
            return;
        enabled = on;
        settled.wakeAll();
    }
    HandsChanged();
    OnEnabledChanged(on);
    emit AllHands::Instance().EnabledChanged();
}

bool HandsSwitch::Enabled() const
{
    QMutexLocker lock(&mutex);
    return enabled;
}

bool HandsSwitch::WaitUntilSettled(qint64 maxMs)
{
    QMutexLocker lock(&mutex);
    // Waiting ends early once the hands are switched off, as the loop condition checks enabled.
    const qint64 end = Clock::Milliseconds() + Clock::AtLeastReal(maxMs, 2000);
    while (enabled && busy > 0) {
        const qint64 left = end - Clock::Milliseconds();
        if (left <= 0)
            return false;
        Clock::Wait(settled, mutex, left);
    }
    return true;
}

bool HandsSwitch::EndAction()
{
    {
        QMutexLocker lock(&mutex);
        // Only the step that brings busy to zero wakes waiters and reports a change.
        if (--busy > 0)
            return false;
        settled.wakeAll();
    }
    // The responder waits for settled hands before it clicks.
    HandsChanged();
    return true;
}

void HandsSwitch::OnEnabledChanged(bool)
{
}

AllHands& AllHands::Instance()
{
    static AllHands* all = new AllHands; // outlives the hands of every module
    return *all;
}

bool AllHands::Enabled() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // No hands at all counts as off.
    return !hands.empty() && std::all_of(hands.begin(), hands.end(), [](const HandsSwitch* h) { return h->Enabled(); });
}

} // namespace Bench
} // namespace Kalvex
