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
class SimulatedTavio;

// The bench's stand-in for the person at the instrument. While enabled it
// watches what the program asks of a Tavio through the library and does
// what a person following the prompts would do, after a reaction time on
// Kalvex::Clock: it puts the instrument on its white tile when a measurement
// mode is chosen, presses the button when the program waits for it, hangs
// the instrument on the target the program shows on the screen for the
// emission measurement and slides it along the ruler with the button held
// when the program waits in a scan mode. In a GUI process it also answers
// the program's dialogs (the bench's PromptResponder, through OperatorHands). Its actions depend only on
// the calls it sees and what the screen shows, so a run with it is
// repeatable.
//
// Retries (off unless switched on): a person who pressed and sees the
// program still waiting presses again, and says yes when asked whether to
// repeat a failed test. They hide a lost event or a flaky test, so tests
// leave them off; a demonstration may want them.
class AutomaticOperator : public QObject, public HandsSwitch
{
    Q_OBJECT

public:
    // KALVEX_BENCH_OPERATOR=1 switches it on at start.
    static constexpr const char* EnvironmentVariable = "KALVEX_BENCH_OPERATOR";
    // How far it slides along the ruler, metres.
    static constexpr double SlideDistance = 0.40;
    // With retries on, a person who pressed and sees the program still
    // waiting presses again after this long, at most MaxRetries times.
    static constexpr qint64 RetryMs = 5000;
    static constexpr int MaxRetries = 2;
    // The picture of a Tavio on a Gantro's white reference.
    static constexpr const char* WhiteReferencePicture = "GantroW2.jpg";

    explicit AutomaticOperator(BenchScheduler& scheduler);
    ~AutomaticOperator() override;

    static bool WantedByEnvironment();

    // How far (metres) and in how long (clock ms, < 0: at the usual speed)
    // it slides along the ruler; tests use it for short, long and hasty
    // slides. SetSlide(SlideDistance) restores the usual slide.
    void SetSlide(double metres, qint64 durationMs = -1);
    // The last thing it did, for the panel and logs.
    QString LastAction() const;

    // Cues from the stand-in library (any thread).
    void ModeSelected(const std::shared_ptr<SimulatedTavio>& tavio);
    // The program registered an event handler while the instrument is open.
    // emissionPhase: the program has switched off the success indication,
    // as it does for the emission measurement.
    void ProgramWaits(const std::shared_ptr<SimulatedTavio>& tavio, bool emissionPhase);
    // The person sees a measurement target at this global position (GUI
    // thread): the instruments in its care that the program has open go
    // there, before anything in the dialog is clicked.
    void TargetSeen(const QPoint& global) override;
    QStringList ScreenTargets() const override;
    // The program removed or replaced its handler: a wait it was reacting to is over.
    void ProgramStoppedWaiting();

signals:
    void EnabledChanged(bool on);
    // It became settled (any thread).
    void BecameSettled();
    void Acted(const QString& description);

private:
    void OnEnabledChanged(bool on) override;
    // Schedules an action after the reaction time; it runs only while the
    // operator is enabled and, when waitBound, the program still waits.
    void React(const QString& description, bool waitBound, std::function<void()> action,
               qint64 extraBusyMs = 0);
    // Runs a scheduled action; busy was counted for it.
    void Perform(const QString& description, bool waitBound, quint64 generation,
                 const std::function<void()>& action, qint64 extraBusyMs, int attempt);
    void Done();

    BenchScheduler& scheduler;

    mutable QMutex mutex; //!< Guards every member below.
    double slideMetres = SlideDistance;
    qint64 slideMs = -1;
    quint64 waitGeneration = 0;
    QString lastAction;
};

} // namespace Bench
} // namespace Kalvex
