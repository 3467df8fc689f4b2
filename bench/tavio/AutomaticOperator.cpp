/*
 * Drives the Tavio instruments as a person at the bench would, reacting to what the program shows
 * and waits for. Events arrive through ModeSelected, ProgramWaits and TargetSeen. React captures
 * the current wait generation, marks the hands busy and schedules Perform after the reaction time
 * on the bench scheduler. Perform acts only if the operator is still on and, for wait-bound
 * actions, only if the wait it reacted to is still current; it then keeps the hands busy for any
 * press or slide and may schedule retries. The mutex guards the wait generation, the slide
 * settings and the last action. Each BeginAction is matched by a Done, which emits BecameSettled
 * when EndAction returns true.
 */
#include "AutomaticOperator.h"

#include "BenchScheduler.h"
#include "Clock.h"
#include "GantroBench.h"
#include "SimulatedTavio.h"
#include "ScreenProbe.h"
#include "TavioBench.h"
#include "TavioLog.h"

#include <QApplication>
#include <QMutexLocker>

#include <cmath>

namespace Kalvex {
namespace Bench {

AutomaticOperator::AutomaticOperator(BenchScheduler& scheduler) : HandsSwitch(false), scheduler(scheduler)
{
}

AutomaticOperator::~AutomaticOperator() = default;

bool AutomaticOperator::WantedByEnvironment()
{
    return Wanted(EnvironmentVariable);
}

void AutomaticOperator::OnEnabledChanged(bool on)
{
    {
        // A wait the hands were reacting to is none of theirs any more.
        QMutexLocker lock(&mutex);
        // Switching either way makes pending wait-bound reactions and retries stale. BecameSettled
        // is emitted even though scheduled reactions may still be counted busy.
        ++waitGeneration;
    }
    qCInfo(lcTavio) << "automatic operator" << (on ? "on" : "off");
    emit EnabledChanged(on);
    emit BecameSettled();
}

void AutomaticOperator::SetSlide(double metres, qint64 durationMs)
{
    QMutexLocker lock(&mutex);
    // A negative duration tells ProgramWaits to derive the slide's time from its distance.
    slideMetres = metres;
    slideMs = durationMs;
}

QString AutomaticOperator::LastAction() const
{
    QMutexLocker lock(&mutex);
    return lastAction;
}

void AutomaticOperator::ModeSelected(const std::shared_ptr<SimulatedTavio>& tavio)
{
    // Only an unmounted instrument that is not already on its tile, and not in LampDrift, is
    // moved. The reaction is not wait-bound, so a later wait does not cancel it.
    if (!Enabled() || !tavio->Table().isEmpty() || tavio->MeasurementMode() == QLatin1String("LampDrift")
        || tavio->Placement() == TavioPlacement::WhiteTile)
        return;
    React(QStringLiteral("put %1 on its white tile").arg(tavio->Id()), false,
          [tavio] { tavio->Place(TavioPlacement::WhiteTile); });
}

void AutomaticOperator::TargetSeen(const QPoint& global)
{
    if (!Enabled())
        return;
    // Each open, unmounted, present Tavio is hung on the target at once, on the calling thread,
    // without React, so this never marks the hands busy. One already hung at this very point is
    // skipped, so repeated sightings do not act again.
    for (const auto& tavio : TavioBench::Instance().PresentInstruments()) {
        if (!tavio->IsOpen() || !tavio->Table().isEmpty()
            || (tavio->Placement() == TavioPlacement::Screen && tavio->ScreenPosition() == global))
            continue;
        const QString description = QStringLiteral("hang %1 on the target on the screen").arg(tavio->Id());
        {
            QMutexLocker lock(&mutex);
            lastAction = description;
        }
        qCInfo(lcTavio).noquote() << "operator:" << description;
        tavio->HangOnScreen(global);
        emit Acted(description);
    }
}

void AutomaticOperator::ProgramWaits(const std::shared_ptr<SimulatedTavio>& tavio, bool emissionPhase)
{
    // A mounted instrument is the table's to move.
    if (!Enabled() || !tavio->Table().isEmpty())
        return;
    // During a precision calibration the program only listens for a lamp
    // restoration; the instrument stays on its tile.
    QString precision;
    // The result of GetOption is ignored. A failed read leaves precision empty, and the operator
    // then reacts as usual.
    tavio->GetOption(QStringLiteral("PrecisionCalibration"), precision);
    if (precision == QLatin1String("1"))
        return;

    const QString mode = tavio->MeasurementMode();
    const QString id = tavio->Id();
    if (mode == QLatin1String("EmissionSpot") && emissionPhase) {
        // The eyes are on the GUI thread: look for the target there, hang
        // the instrument on it and press its button.
        React(QStringLiteral("hang %1 on the screen and press its button").arg(id), true,
              [tavio] {
                  ScreenProbe::OnGuiThread([tavio] {
                      tavio->Place(TavioPlacement::Screen);
                      tavio->PressButton();
                  });
              },
              SimulatedTavio::ButtonPressMs);
    } else if (mode.endsWith(QLatin1String("Scan")) && tavio->Identity().HasRulerSensor()) {
        double metres = SlideDistance;
        qint64 durationMs = -1;
        {
            QMutexLocker lock(&mutex);
            metres = slideMetres;
            durationMs = slideMs;
        }
        // A negative duration means the slide's time comes from its distance, there and back at
        // SlideSpeed. Were SlideSpeed 0.5 m/s, a 0.3 m slide would keep the hands busy 2 × 0.3 /
        // 0.5 s = 1200 ms.
        const qint64 busyMs = durationMs >= 0 ? durationMs
                                              : std::llround(2.0 * metres / SimulatedTavio::SlideSpeed * 1000.0);
        React(QStringLiteral("slide %1 %2 cm along the ruler and back with the button held")
                  .arg(id)
                  .arg(metres * 100.0),
              true, [tavio, metres, durationMs] { tavio->SlideAlongRuler(metres, durationMs); }, busyMs);
    } else if (GantroBench::Instance().TableBeside(id)) {
        // Beside a Gantro the picture says where the instrument goes: on
        // the table's white reference, or on its own tile.
        React(QStringLiteral("put %1 where the picture shows and press its button").arg(id), true,
              [tavio] {
                  // The picture is looked for when the hands act, after the reaction time, not
                  // when the wait began.
                  if (ScreenProbe::FindTarget({QString::fromLatin1(WhiteReferencePicture)}))
                      tavio->PlaceOnWhiteReference();
                  else
                      tavio->Place(TavioPlacement::WhiteTile);
                  tavio->PressButton();
              },
              SimulatedTavio::ButtonPressMs);
    } else {
        React(QStringLiteral("put %1 on its white tile and press its button").arg(id), true,
              [tavio] {
                  tavio->Place(TavioPlacement::WhiteTile);
                  tavio->PressButton();
              },
              SimulatedTavio::ButtonPressMs);
    }
}

void AutomaticOperator::ProgramStoppedWaiting()
{
    QMutexLocker lock(&mutex);
    // Ending a wait only moves the generation. Reactions already scheduled still run and call
    // Done, but they do not act.
    ++waitGeneration;
}

void AutomaticOperator::React(const QString& description, bool waitBound, std::function<void()> action,
                              qint64 extraBusyMs)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex);
        // Read before scheduling, so a wait that ends during the reaction time makes this reaction
        // stale.
        generation = waitGeneration;
    }
    BeginAction();
    scheduler.Schedule(ReactionTime(), [this, description, waitBound, generation, action, extraBusyMs] {
        Perform(description, waitBound, generation, action, extraBusyMs, 0);
    });
}

void AutomaticOperator::Perform(const QString& description, bool waitBound, quint64 generation,
                                const std::function<void()>& action, qint64 extraBusyMs, int attempt)
{
    bool act = Enabled();
    {
        QMutexLocker lock(&mutex);
        // Reactions that are not wait-bound ignore the generation and are dropped only when the
        // operator is off.
        act = act && (!waitBound || generation == waitGeneration);
        if (act)
            lastAction = description;
    }
    if (act) {
        qCInfo(lcTavio).noquote() << "operator:" << description << (attempt > 0 ? "(again)" : "");
        action();
        emit Acted(description);
    }
    // The hands stay busy while a press or a slide lasts.
    if (act && extraBusyMs > 0)
        scheduler.Schedule(extraBusyMs, [this] { Done(); });
    else
        Done();
    // A program that started listening a moment after the press may have
    // missed it; a person would try again.
    if (act && waitBound && attempt < MaxRetries && Retries()) {
        // A retry comes after the busy time plus RetryMs, as attempt 1, then 2, until attempt
        // reaches MaxRetries. Retries is read again at each attempt. The retry re-checks the
        // generation and Enabled before taking BeginAction, and Perform checks them once more
        // under the lock.
        scheduler.Schedule(extraBusyMs + RetryMs, [this, description, generation, action, extraBusyMs, attempt] {
            {
                QMutexLocker lock(&mutex);
                if (generation != waitGeneration)
                    return;
            }
            if (!Enabled())
                return;
            BeginAction();
            Perform(description, true, generation, action, extraBusyMs, attempt + 1);
        });
    }
}

void AutomaticOperator::Done()
{
    if (EndAction())
        emit BecameSettled();
}

QStringList AutomaticOperator::ScreenTargets() const
{
    // The screen probe watches exactly the pictures SimulatedTavio defines.
    return SimulatedTavio::ScreenTargets();
}

} // namespace Bench
} // namespace Kalvex
