#pragma once

#include "OperatorHands.h"

#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace Kalvex {
namespace Bench {

class BenchScheduler;
class SimulatedDialto;

// The person's hands on the bench's Dialto. While enabled it does what a
// person following the program's prompts would do, after a reaction time on
// Kalvex::Clock: when the program waits for the instrument it reads the
// position dialog (the prompt shown) and holds or releases the button or
// turns the dial to the position asked and presses; when the emission
// dialog shows its target it hangs the Dialto there with the dial down. What
// it does depends only on the calls it sees and what the screen shows.
class DialtoOperator : public QObject, public OperatorHands
{
    Q_OBJECT

public:
    static constexpr const char* EnvironmentVariable = "KALVEX_BENCH_OPERATOR";
    static constexpr const char* RetriesVariable = "KALVEX_BENCH_OPERATOR_RETRIES";
    static constexpr qint64 DefaultReactionMs = 600;
    static constexpr qint64 SettleLimitMs = 20000;
    // How often it looks again at a prompt that has not changed yet.
    static constexpr int MaxLooks = 6;
    static constexpr qint64 LookAgainRealMs = 20;

    explicit DialtoOperator(BenchScheduler& scheduler);
    ~DialtoOperator() override;

    static bool WantedByEnvironment();

    void SetEnabled(bool on);
    bool Enabled() const override;
    void SetRetries(bool on);
    bool Retries() const override;
    void SetReactionTime(qint64 clockMs);
    qint64 ReactionTime() const override;
    QString LastAction() const;

    // Cues from the stand-in library (any thread).
    void ProgramWaits(const std::shared_ptr<SimulatedDialto>& dialto);
    void ProgramLooked();
    // The emission dialog's target picture.
    QStringList ScreenTargets() const override;
    // The emission target is shown at this global position (GUI thread).
    void TargetSeen(const QPoint& global) override;

    bool Settled() const override;
    bool WaitUntilSettled(qint64 maxMs);

signals:
    void EnabledChanged(bool on);
    void Acted(const QString& description);
    void BecameSettled();

private:
    // fresh: the program just did something, so look after the reaction
    // time; else a look that found nothing new looks again (while looks are
    // left and no other look is due).
    void ScheduleLook(bool fresh);
    void Look(); // GUI thread
    void Schedule(qint64 delayMs, const QString& description, std::function<void()> action);
    void Done();

    BenchScheduler& scheduler;

    mutable QMutex mutex; //!< Guards every member below.
    QWaitCondition settled;
    bool enabled = false;
    bool retries = false;
    qint64 reactionMs = DefaultReactionMs;
    int busy = 0;
    int pendingLooks = 0; // looks scheduled and not yet made
    int looksLeft = 0;
    std::weak_ptr<SimulatedDialto> dialto;
    int lastPrompt = 0;          // the prompt it last acted on
    QPointer<QObject> lastDialog; // the dialog that showed it (GUI thread)
    QString lastAction;
};

} // namespace Bench
} // namespace Kalvex
