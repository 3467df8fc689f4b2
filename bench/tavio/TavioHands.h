#pragma once

#include "ReactingHands.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedTavio;

// The automatic operator's hands on the bench's Tavios. While enabled they
// watch what the program asks of a Tavio through the library and do what a
// person following the prompts would do, after a reaction time on
// Kalvex::Clock: put the instrument on its white tile when a measurement
// mode is chosen, press the button when the program waits for it, hang the
// instrument on the target the program shows on the screen for the
// emission measurement and slide it along the ruler with the button held
// when the program waits in a scan mode. Their actions depend only on the
// calls they see and what the screen shows, so a run with them is
// repeatable.
//
// Retries (off unless switched on): a person who pressed and sees the
// program still waiting presses again, and says yes when asked whether to
// repeat a failed test. They hide a lost event or a flaky test, so tests
// leave them off; a demonstration may want them.
class TavioHands : public ReactingHands
{
    Q_OBJECT

public:
    // How far they slide along the ruler, metres.
    static constexpr double SlideDistance = 0.40;
    // With retries on, a person who pressed and sees the program still
    // waiting presses again after this long, at most twice.
    static constexpr qint64 RetryMs = 5000;

    // On the scheduler of the bench's own actions (strokes, presses).
    explicit TavioHands(BenchScheduler& scheduler);

    // How far (metres) and in how long (clock ms, < 0: at the usual speed)
    // they slide along the ruler; tests use it for short, long and hasty
    // slides. SetSlide(SlideDistance) restores the usual slide.
    void SetSlide(double metres, qint64 durationMs = -1);

    // Cues from the stand-in library (any thread).
    void ModeSelected(const std::shared_ptr<SimulatedTavio>& tavio);
    // The program registered an event handler while the instrument is open.
    // emissionPhase: the program has switched off the success indication,
    // as it does for the emission measurement.
    void ProgramWaits(const std::shared_ptr<SimulatedTavio>& tavio, bool emissionPhase);
    // The program removed or replaced its handler: a wait they were reacting to is over.
    void ProgramStoppedWaiting() { UnderLock(mutex, [&] { ++waitGeneration; }); }

    // The person sees a measurement target at this global position (GUI
    // thread): the instruments in their care that the program has open go
    // there, before anything in the dialog is clicked.
    void TargetSeen(const QPoint& global) override;
    QStringList ScreenTargets() const override;

private:
    void OnEnabledChanged(bool on) override;
    // Acts a reaction time from now; when waitBound, only while the
    // program still waits as it did now. Busy for busyMs after acting.
    void ReactTo(const QString& description, bool waitBound, std::function<void()> action, qint64 busyMs = 0);
    // Runs a scheduled action; busy was counted for it.
    void Perform(const QString& description, bool waitBound, quint64 generation,
                 const std::function<void()>& action, qint64 busyMs, int attempt);
    bool StillWaiting(quint64 generation) const;

    mutable QMutex mutex; //!< Guards every member below.
    double slideMetres = SlideDistance;
    qint64 slideMs = -1;
    quint64 waitGeneration = 0;
};

} // namespace Bench
} // namespace Kalvex
