#include "DialtoHands.h"

#include "Clock.h"
#include "DialtoBench.h"
#include "ScreenProbe.h"
#include "SimulatedDialto.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace Kalvex {
namespace Bench {

namespace {

// How often they look again at a prompt that has not changed yet.
constexpr int MaxLooks = 6;
constexpr qint64 LookAgainRealMs = 20;

// The position dialog's prompts: press, release, turn to each position.
enum Prompt { PressPrompt = 1, ReleasePrompt = 2, FirstTurnPrompt = 3, LastTurnPrompt = 6 };

// The prompt number of the visible position dialog, and the dialog; 0 for none.
int VisiblePrompt(QObject** dialog)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* label = window->findChild<QLabel*>("dialtoMessage"); label && label->isVisible()) {
            // The dialog itself, whichever window it was found through.
            *dialog = label->window();
            return label->property("message").toInt();
        }
    }
    return 0;
}

} // namespace

DialtoHands::DialtoHands(BenchScheduler& scheduler) : ReactingHands(QStringLiteral("Dialto hands"), scheduler)
{
}

QStringList DialtoHands::ScreenTargets() const
{
    return {QStringLiteral("DialtoEmissionMeasureTarget.png")};
}

void DialtoHands::ProgramWaits(const std::shared_ptr<SimulatedDialto>& instrument)
{
    {
        QMutexLocker lock(&mutex);
        dialto = instrument;
    }
    ScheduleLook(true);
}

void DialtoHands::ProgramLooked()
{
    ScheduleLook(true);
}

void DialtoHands::ScheduleLook(bool fresh)
{
    if (!Enabled())
        return;
    const qint64 reactionMs = ReactionTime();
    qint64 delay = 0;
    {
        QMutexLocker lock(&mutex);
        if (dialto.expired())
            return;
        if (fresh) {
            // Whatever the program did now is worth a few looks of its own.
            looksLeft = MaxLooks;
            delay = reactionMs;
        } else {
            if (pendingLooks > 0)
                return;
            // Looking again once the screen had time to change, however
            // fast the clock runs.
            delay = Clock::AtLeastReal(reactionMs, LookAgainRealMs);
        }
        ++pendingLooks;
    }
    BeginAction();
    Scheduler().Schedule(delay, [this] {
        // The prompt is on the screen: read it there.
        ScreenProbe::OnGuiThread([this] { Look(); });
    });
}

void DialtoHands::Look()
{
    QObject* dialog = nullptr;
    const int prompt = VisiblePrompt(&dialog);
    std::shared_ptr<SimulatedDialto> instrument;
    enum { Nothing, Again, Act } what = Nothing;
    const bool enabled = Enabled();
    {
        QMutexLocker lock(&mutex);
        --pendingLooks;
        --looksLeft;
        instrument = dialto.lock();
        if (dialog != lastDialog.data()) {
            lastDialog = dialog;
            lastPrompt = 0;
        }
        if (enabled && instrument && dialog) {
            if (prompt != 0 && prompt != lastPrompt) {
                lastPrompt = prompt;
                what = Act;
            } else if (looksLeft > 0 && pendingLooks == 0) {
                // Done already, or the program has not shown its next prompt yet.
                what = Again;
            }
        }
    }
    if (what == Again) {
        ScheduleLook(false);
    } else if (what == Act) {
        if (prompt == PressPrompt) {
            Perform(0, "holds the Dialto button", [instrument] { instrument->Hold(); });
        } else if (prompt == ReleasePrompt) {
            Perform(0, "releases the Dialto button", [instrument] { instrument->Release(); });
        } else if (prompt >= FirstTurnPrompt && prompt <= LastTurnPrompt) {
            const auto target = DialPosition(prompt - FirstTurnPrompt);
            Perform(0, "turns the dial to " + SimulatedDialto::PositionName(target),
                     [instrument, target] { instrument->TurnTo(target); });
            // A person presses only while the prompt still asks for it.
            QPointer<QObject> shown(dialog);
            Perform(ReactionTime() / 2, "presses the Dialto button", [this, instrument, shown, prompt] {
                BeginAction();
                ScreenProbe::OnGuiThread([this, instrument, shown, prompt] {
                    QObject* now = nullptr;
                    if (shown && VisiblePrompt(&now) == prompt && now == shown.data())
                        instrument->Click();
                    Done();
                });
            });
        }
    }
    Done();
}

void DialtoHands::TargetSeen(const QPoint& global)
{
    std::shared_ptr<SimulatedDialto> instrument = DialtoBench::Instance().Connected();
    if (!instrument || !Enabled())
        return;
    // The responder clicks right after this: the hands are there first.
    instrument->TurnTo(DialPosition::Substrate);
    instrument->HangOnScreen(global);
    Did("hangs the Dialto on the screen with the dial down");
}

void DialtoHands::Perform(qint64 delayMs, const QString& description, std::function<void()> action)
{
    After(delayMs, [this, description, action = std::move(action)] {
        action();
        Did(description);
    });
}

} // namespace Bench
} // namespace Kalvex
