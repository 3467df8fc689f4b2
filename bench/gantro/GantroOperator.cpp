#include "GantroOperator.h"

#include "Clock.h"
#include "GantroBench.h"

#include <QCoreApplication>
#include <QTimer>

namespace Kalvex {
namespace Bench {

GantroOperator& GantroOperator::Instance()
{
    static GantroOperator hands;
    return hands;
}

GantroOperator::GantroOperator()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
    enabled = qEnvironmentVariableIntValue("KALVEX_BENCH_OPERATOR") == 1;
    retries = qEnvironmentVariableIntValue("KALVEX_BENCH_OPERATOR_RETRIES") == 1;
    RegisterHands(this);
}

GantroOperator::~GantroOperator()
{
    UnregisterHands(this);
}

void GantroOperator::SetEnabled(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (enabled == on)
            return;
        enabled = on;
    }
    HandsChanged();
    emit EnabledChanged(on);
}

bool GantroOperator::Enabled() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return enabled;
}

void GantroOperator::SetRetries(bool on)
{
    std::lock_guard<std::mutex> lock(mutex);
    retries = on;
}

bool GantroOperator::Retries() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return retries;
}

void GantroOperator::SetReactionTime(qint64 clockMs)
{
    std::lock_guard<std::mutex> lock(mutex);
    reactionMs = qMax<qint64>(0, clockMs);
}

qint64 GantroOperator::ReactionTime() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return reactionMs;
}

bool GantroOperator::Settled() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return busy == 0;
}

QString GantroOperator::LastAction() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return lastAction;
}

void GantroOperator::ProgramListens()
{
    bool wanted = false;
    for (const auto& table : GantroBench::Instance().Tables()) {
        // A table the program opened and that carries no Tavio: the program
        // listens for the Tavio to arrive on it.
        const uint32_t status = table->ConnectionStatus();
        if ((status & SimulatedGantro::TablePresent) && (status & SimulatedGantro::TableOpen)
            && !(status & SimulatedGantro::SpectroPresent))
            wanted = true;
    }
    qint64 delayMs = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!enabled || !wanted)
            return;
        ++busy;
        delayMs = reactionMs;
    }
    HandsChanged();
    // The reaction time passes on the clock; the hands act on their own
    // thread (the application's), never on the library's caller.
    QMetaObject::invokeMethod(this, [this, delayMs] {
        QTimer::singleShot(Clock::ToRealMs(delayMs), this, [this] { MountWhereMissing(); });
    }, Qt::QueuedConnection);
}

void GantroOperator::MountWhereMissing()
{
    QString done;
    if (Enabled()) {
        for (const auto& table : GantroBench::Instance().Tables()) {
            const uint32_t status = table->ConnectionStatus();
            if (!(status & SimulatedGantro::TablePresent) || (status & SimulatedGantro::SpectroPresent))
                continue;
            const QString tavio = GantroBench::Instance().TavioToMount(table->Id());
            if (!tavio.isEmpty() && GantroBench::Instance().MountTavio(table->Id()))
                done = QStringLiteral("mounted %1 on %2").arg(tavio, table->Id());
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        --busy;
        if (!done.isEmpty())
            lastAction = done;
    }
    if (!done.isEmpty())
        emit Acted(done);
    HandsChanged();
}

} // namespace Bench
} // namespace Kalvex
