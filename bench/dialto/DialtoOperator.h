#pragma once

#include "HandsSwitch.h"

#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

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
class DialtoOperator : public QObject, public HandsSwitch
{
    Q_OBJECT

public:
    static constexpr const char* EnvironmentVariable = "KALVEX_BENCH_OPERATOR";
    // How often it looks again at a prompt that has not changed yet.
    static constexpr int MaxLooks = 6;
    static constexpr qint64 LookAgainRealMs = 20;

    explicit DialtoOperator(BenchScheduler& scheduler);
    ~DialtoOperator() override;

    static bool WantedByEnvironment();

    QString LastAction() const;

    // Cues from the stand-in library (any thread).
    void ProgramWaits(const std::shared_ptr<SimulatedDialto>& dialto);
    void ProgramLooked();
    // The emission dialog's target picture.
    QStringList ScreenTargets() const override;
    // The emission target is shown at this global position (GUI thread).
    void TargetSeen(const QPoint& global) override;

signals:
    void EnabledChanged(bool on);
    void Acted(const QString& description);
    void BecameSettled();

private:
    void OnEnabledChanged(bool on) override;
    // fresh: the program just did something, so look after the reaction
    // time; else a look that found nothing new looks again (while looks are
    // left and no other look is due).
    void ScheduleLook(bool fresh);
    void Look(); // GUI thread
    void Schedule(qint64 delayMs, const QString& description, std::function<void()> action);
    void Done();

    BenchScheduler& scheduler;

    mutable QMutex mutex; //!< Guards every member below.
    int pendingLooks = 0; // looks scheduled and not yet made
    int looksLeft = 0;
    std::weak_ptr<SimulatedDialto> dialto;
    int lastPrompt = 0;          // the prompt it last acted on
    QPointer<QObject> lastDialog; // the dialog that showed it (GUI thread)
    QString lastAction;
};

} // namespace Bench
} // namespace Kalvex
