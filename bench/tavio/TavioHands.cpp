#include "TavioHands.h"

#include "GantroBench.h"
#include "SimulatedTavio.h"
#include "ScreenProbe.h"
#include "TavioBench.h"

#include <QMutexLocker>

#include <cmath>

namespace Kalvex {
namespace Bench {

namespace {

// With retries on, how often a person presses again.
constexpr int MaxRetries = 2;
// The picture of a Tavio on a Gantro's white reference.
constexpr const char* WhiteReferencePicture = "GantroW2.jpg";

} // namespace

TavioHands::TavioHands(BenchScheduler& scheduler) : ReactingHands(QStringLiteral("Tavio hands"), scheduler)
{
}

void TavioHands::OnEnabledChanged(bool on)
{
    {
        // A wait the hands were reacting to is none of theirs any more.
        QMutexLocker lock(&mutex);
        ++waitGeneration;
    }
    ReactingHands::OnEnabledChanged(on);
}

void TavioHands::SetSlide(double metres, qint64 durationMs)
{
    QMutexLocker lock(&mutex);
    slideMetres = metres;
    slideMs = durationMs;
}

void TavioHands::ModeSelected(const std::shared_ptr<SimulatedTavio>& tavio)
{
    if (!Enabled() || !tavio->Table().isEmpty() || tavio->MeasurementMode() == QLatin1String("LampDrift")
        || tavio->Placement() == TavioPlacement::WhiteTile)
        return;
    ReactTo(QStringLiteral("put %1 on its white tile").arg(tavio->Id()), false,
            [tavio] { tavio->Place(TavioPlacement::WhiteTile); });
}

void TavioHands::TargetSeen(const QPoint& global)
{
    if (!Enabled())
        return;
    for (const auto& tavio : TavioBench::Instance().PresentInstruments()) {
        if (!tavio->IsOpen() || !tavio->Table().isEmpty()
            || (tavio->Placement() == TavioPlacement::Screen && tavio->ScreenPosition() == global))
            continue;
        tavio->HangOnScreen(global);
        Did(QStringLiteral("hang %1 on the target on the screen").arg(tavio->Id()));
    }
}

void TavioHands::ProgramWaits(const std::shared_ptr<SimulatedTavio>& tavio, bool emissionPhase)
{
    // A mounted instrument is the table's to move.
    if (!Enabled() || !tavio->Table().isEmpty())
        return;
    // During a precision calibration the program only listens for a lamp
    // restoration; the instrument stays on its tile.
    QString precision;
    tavio->GetOption(QStringLiteral("PrecisionCalibration"), precision);
    if (precision == QLatin1String("1"))
        return;

    const QString mode = tavio->MeasurementMode();
    const QString id = tavio->Id();
    if (mode == QLatin1String("EmissionSpot") && emissionPhase) {
        // The eyes are on the GUI thread: look for the target there, hang
        // the instrument on it and press its button.
        ReactTo(QStringLiteral("hang %1 on the screen and press its button").arg(id), true,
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
        const qint64 busyMs = durationMs >= 0 ? durationMs
                                              : std::llround(2.0 * metres / SimulatedTavio::SlideSpeed * 1000.0);
        ReactTo(QStringLiteral("slide %1 %2 cm along the ruler and back with the button held")
                  .arg(id)
                  .arg(metres * 100.0),
              true, [tavio, metres, durationMs] { tavio->SlideAlongRuler(metres, durationMs); }, busyMs);
    } else if (GantroBench::Instance().TableBeside(id)) {
        // Beside a Gantro the picture says where the instrument goes: on
        // the table's white reference, or on its own tile.
        ReactTo(QStringLiteral("put %1 where the picture shows and press its button").arg(id), true,
              [tavio] {
                  if (ScreenProbe::FindTarget({QString::fromLatin1(WhiteReferencePicture)}))
                      tavio->PlaceOnWhiteReference();
                  else
                      tavio->Place(TavioPlacement::WhiteTile);
                  tavio->PressButton();
              },
              SimulatedTavio::ButtonPressMs);
    } else {
        ReactTo(QStringLiteral("put %1 on its white tile and press its button").arg(id), true,
              [tavio] {
                  tavio->Place(TavioPlacement::WhiteTile);
                  tavio->PressButton();
              },
              SimulatedTavio::ButtonPressMs);
    }
}

bool TavioHands::StillWaiting(quint64 generation) const
{
    QMutexLocker lock(&mutex);
    return generation == waitGeneration;
}

void TavioHands::ReactTo(const QString& description, bool waitBound, std::function<void()> action, qint64 busyMs)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex);
        generation = waitGeneration;
    }
    BeginAction();
    Scheduler().Schedule(ReactionTime(), [this, description, waitBound, generation, action, busyMs] {
        Perform(description, waitBound, generation, action, busyMs, 0);
    });
}

void TavioHands::Perform(const QString& description, bool waitBound, quint64 generation,
                         const std::function<void()>& action, qint64 busyMs, int attempt)
{
    const bool act = Enabled() && (!waitBound || StillWaiting(generation));
    if (act) {
        action();
        Did(attempt > 0 ? description + QStringLiteral(" (again)") : description);
        // The hands stay busy while a press or a slide lasts.
        if (busyMs > 0)
            StayBusy(busyMs);
    }
    Done();
    // A program that started listening a moment after the press may have
    // missed it; a person would try again.
    if (act && waitBound && attempt < MaxRetries && Retries()) {
        Scheduler().Schedule(busyMs + RetryMs, [this, description, generation, action, busyMs, attempt] {
            if (!StillWaiting(generation) || !Enabled())
                return;
            BeginAction();
            Perform(description, true, generation, action, busyMs, attempt + 1);
        });
    }
}

QStringList TavioHands::ScreenTargets() const
{
    return ScreenProbe::EmissionTargets();
}

} // namespace Bench
} // namespace Kalvex
