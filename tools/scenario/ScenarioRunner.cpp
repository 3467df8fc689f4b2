#include "ScenarioRunner.h"

#include "CallLedger.h"
#include "Clock.h"
#include "DeviceManager.h"
#include "HistoryWindow.h"
#include "InstrumentFamilies.h"
#include "MainWindow.h"
#include "Screen.h"
#include "TrendChart.h"
#include "VirtualBus.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcScenario, "kalvex.scenario")

namespace Kalvex::Scenario {

namespace {

// How soon after Stop (real time) a closing line still counts as written
// as Stop came.
constexpr qint64 kClosingMomentRealMs = 20;

// Real time for the History window's chart to lay itself out.
constexpr int kChartLayoutMs = 200;

// How often the screen is looked at for new dialogs and changed texts.
constexpr qint64 kScreenCheckClockMs = 100;

} // namespace

ScenarioRunner::ScenarioRunner(MainWindow& window, const Scenario& scenario, InstrumentOperator& bench)
    : window(window), scenario(scenario), bench(bench), fired(scenario.rules.size(), 0),
      logLinesSeen(scenario.rules.size(), 0)
{
    // A tenth of a second of the instrument's time, so that even the
    // shortest-lived dialog of a fast run is seen.
    screenTimer.setInterval(int(qBound<qint64>(qint64(1), Clock::ToRealMs(kScreenCheckClockMs), qint64(50))));
    connect(&screenTimer, &QTimer::timeout, this, &ScenarioRunner::CheckScreen);
    connect(&window.Runs(), &RunController::log, this, &ScenarioRunner::LogLine);
    connect(&window.Runs(), &RunController::finished, this,
            [this](Kalvex::TestExitStatus status, const QString&) { RunFinished(status); });
    connect(&window, &MainWindow::runRecorded, this, [this] { ++recordsKept; });
    connect(&window.HistorySender(), &History::RecordSender::Delivered, this, [this] { ++recordsDelivered; });
}

void ScenarioRunner::Start()
{
    stallMeter.Start();
    startClockMs = Clock::Milliseconds();
    AtClockTime(qint64(scenario.timeLimitSeconds * 1000), [this] {
        Finish(ExitTimeLimit, QString("%1: the time limit of %2 s ran out").arg(scenario.fileName)
                                  .arg(scenario.timeLimitSeconds));
    });
    screenTimer.start();
    facts.injection = injection;
    if (injection.kind != Injection::Kind::None)
        AtClockTime(injection.atClockMs, [this] { Injected(); });
    for (int i = 0; i < int(scenario.rules.size()); ++i) {
        const Rule& rule = scenario.rules[size_t(i)];
        if (rule.trigger.kind == Trigger::Kind::After)
            AtClockTime(rule.trigger.afterMs, [this, i] { Fire(i, nullptr); });
    }
    if (scenario.start.kind == StartCommand::Kind::None)
        return;
    connect(window.Manager(), &DeviceManager::DeviceEvent, this, &ScenarioRunner::StartWhenDeviceListed);
    StartWhenDeviceListed();
}

qint64 ScenarioRunner::SinceStart() const
{
    return Clock::Milliseconds() - startClockMs;
}

void ScenarioRunner::AtClockTime(qint64 dueClockMs, std::function<void()> what)
{
    // A precise timer for the real time that is left, checked against the
    // clock when it fires: a coarse timer may be 5 % late, which at a high
    // speed is minutes of the instrument's time.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    auto arm = [this, timer, dueClockMs] {
        const qint64 left = dueClockMs - SinceStart();
        if (left <= 0)
            return false;
        // At most an hour of real time per wait, so that the interval fits.
        timer->start(int(qMin<qint64>(Clock::ToRealMs(left), 3600 * 1000)));
        return true;
    };
    connect(timer, &QTimer::timeout, this, [timer, arm, what] {
        if (arm())
            return;
        timer->deleteLater();
        what();
    });
    if (!arm()) {
        timer->deleteLater();
        QTimer::singleShot(0, this, what);
    }
}

QString ScenarioRunner::UnderTest() const
{
    for (const BenchInstrument& instrument : scenario.instruments) {
        if (scenario.start.deviceType.isEmpty() || instrument.type == scenario.start.deviceType
            || (scenario.start.deviceType == "GantroWithTavio" && instrument.type == "Tavio" && !instrument.table.isEmpty()))
            return instrument.id;
    }
    return scenario.instruments.empty() ? QString() : scenario.instruments.front().id;
}

void ScenarioRunner::StartWhenDeviceListed()
{
    if (started || finished)
        return;
    const QList<DeviceEntry> devices = window.Manager()->Devices();
    const DeviceEntry* chosen = nullptr;
    if (scenario.start.position >= 0) {
        if (scenario.start.position < devices.size())
            chosen = &devices[scenario.start.position];
    } else {
        const int type = Kalvex::InstrumentFamilies::DeviceTypeNamed(scenario.start.deviceType);
        for (const DeviceEntry& entry : devices) {
            if (entry.type == type) {
                chosen = &entry;
                break;
            }
        }
    }
    if (!chosen)
        return; // the list fills in the background; the next DeviceEvent looks again
    started = true;
    const int type = chosen->type;
    const QString path = chosen->usbPath;
    // What happens between choosing and starting (the instrument unplugged)
    // is done before the start, so that such a run is the same every time.
    for (int i = 0; i < int(scenario.rules.size()); ++i) {
        if (scenario.rules[size_t(i)].trigger.kind == Trigger::Kind::Chosen)
            Fire(i, nullptr);
    }
    if (finished)
        return;
    qCInfo(lcScenario) << "starting" << scenario.start.deviceType << path;
    if (scenario.start.kind == StartCommand::Kind::Service)
        window.SetupTestThread(Kalvex::InstrumentFamilies::Service(scenario.start.service).start, path);
    else
        window.StartTest(type, path);
}

void ScenarioRunner::LogLine(const QString& user, const QString& developer)
{
    // The closing line ("*** PASS ***") reached the player before the marker
    // that Stop posted behind it: the worker had closed the run before Stop.
    // One that comes in the moment after it was decided as Stop came (the
    // worker reads the flag once, then writes the line).
    if (developer.startsWith("\n*** ")) {
        closingLineSeen = true;
        if (stopPosted
            && (stopMarkerRealMs < 0 || Bench::CallLedger::RealMs() - stopMarkerRealMs <= kClosingMomentRealMs))
            facts.closedBeforeStop = true;
    }
    for (int i = 0; i < int(scenario.rules.size()); ++i) {
        const Trigger& trigger = scenario.rules[size_t(i)].trigger;
        if (trigger.kind == Trigger::Kind::Log && (user.contains(trigger.text) || developer.contains(trigger.text))
            && ++logLinesSeen[size_t(i)] >= trigger.nth)
            Fire(i, nullptr);
    }
}

void ScenarioRunner::CheckScreen()
{
    const qint64 now = Clock::Milliseconds();
    const QList<QDialog*> dialogs = Screen::VisibleDialogs();
    // A dialog hidden and shown again (a question asked once more) is read
    // afresh, as if its text were new.
    for (QDialog* known : picturedText.keys()) {
        if (!dialogs.contains(known))
            picturedText.remove(known);
    }
    for (QDialog* dialog : dialogs) {
        if (!dialogShownAt.contains(dialog)) {
            dialogShownAt.insert(dialog, now);
            dialogPicture.insert(dialog, QString("dialog-%1").arg(dialogPicture.size() + shownBefore + 1, 2, 10, QChar('0')));
            connect(dialog, &QObject::destroyed, this, [this, dialog] {
                dialogShownAt.remove(dialog);
                firedForText.remove(dialog);
                dialogUsedUp.remove(dialog);
                dialogAnswered.remove(dialog);
                dialogPicture.remove(dialog);
                picturedText.remove(dialog);
                ++shownBefore;
            });
        }
        const QString text = Screen::TextOf(dialog);
        // Pictured again whenever it says something new, so the picture
        // shows the dialog as the person last read it. Something new also
        // wants an answer of its own.
        if (picturedText.value(dialog) != text) {
            picturedText.insert(dialog, text);
            SavePicture(dialog, dialogPicture.value(dialog));
            firedForText.remove(dialog);
            dialogUsedUp.remove(dialog);
            dialogAnswered.remove(dialog);
            dialogShownAt.insert(dialog, now);
        }
        QStringList usedUp;
        for (int i = 0; i < int(scenario.rules.size()); ++i) {
            const Rule& rule = scenario.rules[size_t(i)];
            if (rule.trigger.kind != Trigger::Kind::Shown || !text.contains(rule.trigger.text))
                continue;
            // Once for each time the text is shown, not at every look.
            QSet<int>& firedHere = firedForText[dialog];
            if (firedHere.contains(i))
                continue;
            firedHere.insert(i);
            if (Fire(i, dialog))
                dialogAnswered[dialog] = true;
            else
                usedUp << QString("%1 has fired its %2 time(s)").arg(rule.place).arg(rule.times);
            if (finished)
                return;
        }
        if (!usedUp.isEmpty())
            dialogUsedUp.insert(dialog, usedUp.join("; "));
        if (!dialogAnswered.value(dialog) && !scenario.automaticOperator
            && now - dialogShownAt.value(dialog) > kUnansweredMs) {
            const QString why = dialogUsedUp.value(dialog);
            facts.waitsFor = text;
            Finish(ExitUnrunnable, QString("%1: no rule answers what the program shows: \"%2\"%3")
                                       .arg(scenario.fileName, text.simplified(), why.isEmpty() ? "" : " (" + why + ")"));
            return;
        }
    }
}

void ScenarioRunner::SavePicture(QWidget* widget, const QString& name)
{
    if (pictureFolder.isEmpty())
        return;
    const QString file = QDir(pictureFolder).filePath(name + ".png");
    if (widget->grab().save(file) && !pictures.contains(file))
        pictures << file;
}

void ScenarioRunner::SaveWindowPicture(const QString& name)
{
    SavePicture(&window, name);
}

void ScenarioRunner::AfterRun(std::function<void(const QString&)> then)
{
    AfterRunFrom(0, std::move(then));
}

void ScenarioRunner::AfterRunFrom(size_t index, std::function<void(const QString&)> then)
{
    if (index >= scenario.afterRun.size()) {
        then(QString());
        return;
    }
    // The sender reports each record it took; the History window reads the
    // store, so it opens once the run's record is there.
    if (recordsDelivered < recordsKept) {
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(&window.HistorySender(), &History::RecordSender::Delivered, this,
                           [this, waiting, index, then] {
                               if (recordsDelivered < recordsKept)
                                   return;
                               disconnect(*waiting);
                               AfterRunFrom(index, then);
                           });
        return;
    }
    const AfterRunStep& step = scenario.afterRun[index];
    const QString serial = step.serial.isEmpty() ? window.LastRecord().instrument.serial : step.serial;
    HistoryWindow* history = window.OpenHistory(serial, step.measurement);
    const QString picture = index == 0 ? QString("history") : QString("history-%1").arg(index + 1);
    auto done = std::make_shared<bool>(false);
    auto shown = [this, history, picture, serial, done, index, then] {
        if (*done || !history->Settled())
            return;
        *done = true;
        // A chart lays out its axes and legend in the event loop after its
        // series change: the picture waits for that.
        QTimer::singleShot(kChartLayoutMs, this, [this, history, picture, serial, index, then] {
            const QString trend = history->Trend()->PointCount() > 0
                                      ? QString("trend of %1 over %2 runs").arg(history->TrendMeasurement())
                                            .arg(history->Trend()->PointCount())
                                      : QString("no trend");
            afterRunNotes << QString("history: %1 runs of %2, %3").arg(history->ListedRuns())
                                 .arg(serial.isEmpty() ? "every instrument" : serial, trend);
            SavePicture(history, picture);
            AfterRunFrom(index + 1, then);
        });
    };
    connect(history, &HistoryWindow::Answered, this, shown);
    QTimer::singleShot(kHistoryAnswerMs, this, [done, then, serial] {
        if (std::exchange(*done, true))
            return;
        then(QString("openHistory: the History window had no answer from the history store for %1 s (serial %2)")
                 .arg(kHistoryAnswerMs / 1000).arg(serial));
    });
    shown();
}

bool ScenarioRunner::Fire(int ruleIndex, QDialog* shownDialog)
{
    if (finished)
        return false;
    const Rule& rule = scenario.rules[size_t(ruleIndex)];
    int& count = fired[size_t(ruleIndex)];
    if (rule.times > 0 && count >= rule.times)
        return false;
    ++count;
    const qint64 firedAt = SinceStart();
    qCInfo(lcScenario).noquote() << QString("rule %1 fires at %2 ms").arg(rule.place).arg(firedAt);
    QPointer<QDialog> dialog = shownDialog;
    for (const Action& action : rule.actions) {
        if (action.delayMs > 0)
            AtClockTime(firedAt + action.delayMs, [this, action, dialog] { Act(action, dialog); });
        else
            Act(action, dialog);
    }
    return true;
}

void ScenarioRunner::Act(const Action& action, QPointer<QDialog> dialog)
{
    if (finished)
        return;
    QString error;
    if (action.actor == Action::Actor::Operator) {
        if (!bench.Perform(action, action.instrument.isEmpty() ? UnderTest() : action.instrument, &error))
            Finish(ExitUnrunnable, QString("%1: operator action '%2' failed: %3").arg(scenario.fileName, action.verb, error));
        return;
    }
    if (action.verb == "stop") {
        window.StopTest();
        return;
    }
    if (action.verb == "ignore")
        return;
    // Person actions go to the dialog that fired the rule, or else to the
    // dialog in front.
    QDialog* target = dialog;
    if (!target) {
        const QList<QDialog*> dialogs = Screen::VisibleDialogs();
        target = dialogs.isEmpty() ? nullptr : dialogs.last();
    }
    if (!target || !target->isVisible()) {
        if (ActionChangedTheRun(action))
            return;
        Finish(ExitUnrunnable, QString("%1: '%2' needs a dialog on the screen, and none is there")
                                   .arg(scenario.fileName, action.verb));
        return;
    }
    bool done = false;
    if (action.verb == "ok" || action.verb == "yes" || action.verb == "no")
        done = Screen::PressAnswer(target, action.verb) || Screen::PressButton(target, action.verb);
    else if (action.verb == "button")
        done = Screen::PressButton(target, action.text);
    else if (action.verb == "continue")
        done = Screen::PressButton(target, "Continue") || Screen::PressButton(target, "continue");
    else if (action.verb == "abort")
        done = Screen::PressButton(target, "Abort") || Screen::PressButton(target, "abort");
    else if (action.verb == "type") {
        // "{scenario}" stands for the scenario file's folder, so that a
        // library scenario names the files beside it wherever it runs.
        QString text = action.text;
        text.replace("{scenario}", QFileInfo(scenario.fileName).absolutePath());
        done = Screen::TypeText(target, text);
    } else if (action.verb == "escape" || action.verb == "return") {
        Screen::PressKey(target, action.verb == "escape" ? Qt::Key_Escape : Qt::Key_Return);
        done = true;
    }
    if (!done && !ActionChangedTheRun(action))
        Finish(ExitUnrunnable, QString("%1: '%2' found no such button in \"%3\"")
                                   .arg(scenario.fileName, action.verb + (action.text.isEmpty() ? "" : " " + action.text),
                                        Screen::TextOf(target).simplified()));
}

void ScenarioRunner::RunFinished(Kalvex::TestExitStatus status)
{
    switch (status) {
    case Kalvex::Passed: Finish(ExitPass, "PASS"); break;
    case Kalvex::Failed: Finish(ExitFail, "FAIL"); break;
    case Kalvex::Aborted: Finish(ExitAbort, "ABORT"); break;
    }
}

void ScenarioRunner::Injected()
{
    if (finished)
        return;
    Bench::CallLedger& ledger = Bench::CallLedger::Instance();
    // Stop before the run has started stops nothing.
    facts.actionDone = injection.kind != Injection::Kind::Stop || window.IsRunning();
    facts.actionClockMs = SinceStart();
    facts.actionRealMs = Bench::CallLedger::RealMs();
    facts.runningAtAction = ledger.Running();
    const auto said = [this] {
        qCInfo(lcScenario).noquote() << QString("%1 at %2 ms").arg(injection.Action()).arg(facts.actionClockMs);
    };
    if (injection.kind == Injection::Kind::Stop) {
        said();
        // The run may have written its closing line already while the main
        // window still counts it as running: Stop then comes after the end.
        facts.closedBeforeStop = closingLineSeen;
        ledger.WatchRunning();
        window.StopTest();
        // Queued behind whatever the worker posted before Stop, so that a
        // closing line that comes first was written before it.
        stopPosted = true;
        QMetaObject::invokeMethod(this, [this] { stopMarkerRealMs = Bench::CallLedger::RealMs(); },
                                  Qt::QueuedConnection);
        return;
    }
    // A Tavio mounted on a table leaves with it. A call through the table's
    // handle counts for the Tavio only where it needs the Tavio (the bench
    // tells the ledger so): the table's own calls go on without it.
    unpluggedWith = QStringList{injection.instrument};
    for (const Bench::VirtualInstrument& instrument : Bench::VirtualBus::Instance().Instruments()) {
        if (instrument.table == injection.instrument)
            unpluggedWith << instrument.id;
    }
    Action unplug;
    unplug.actor = Action::Actor::Operator;
    unplug.verb = "unplug";
    unplug.instrument = injection.instrument;
    QString error;
    if (!bench.Perform(unplug, injection.instrument, &error)) {
        Finish(ExitUnrunnable, QString("%1: --inject %2: %3").arg(scenario.fileName, injection.Text(), error));
        return;
    }
    // The instrument is gone from here on, not from when the action began: a
    // loaded machine can hold this thread up between the two, and a call the
    // worker makes meanwhile still finds the cable in.
    facts.actionClockMs = SinceStart();
    facts.actionRealMs = Bench::CallLedger::RealMs();
    said();
}

bool ScenarioRunner::ActionChangedTheRun(const Action& action) const
{
    if (!facts.actionDone)
        return false;
    // The rules were written for the run without the injected action; that
    // the person finds nothing to answer after it is the action's doing.
    qCInfo(lcScenario).noquote() << QString("after %1, '%2' finds nothing to act on").arg(injection.Action(), action.verb);
    return true;
}

QString ScenarioRunner::LongStandingDialog() const
{
    const qint64 now = Clock::Milliseconds();
    for (QDialog* dialog : Screen::VisibleDialogs()) {
        if (dialogShownAt.contains(dialog) && now - dialogShownAt.value(dialog) > kUnansweredMs)
            return Screen::TextOf(dialog);
    }
    return QString();
}

ReplayFacts ScenarioRunner::Facts() const
{
    return facts;
}

void ScenarioRunner::Finish(int exitCode, const QString& message)
{
    if (finished)
        return;
    finished = true;
    facts.exitCode = exitCode;
    facts.message = message;
    facts.endClockMs = SinceStart();
    facts.endRealMs = Bench::CallLedger::RealMs();
    facts.callsReturnedRealMs = Bench::CallLedger::Instance().WatchedReturnedRealMs();
    const qint64 returnedClockMs = Bench::CallLedger::Instance().WatchedReturnedClockMs();
    facts.callsReturnedClockMs = returnedClockMs > 0 ? returnedClockMs - startClockMs : returnedClockMs;
    if (injection.kind == Injection::Kind::Stop && facts.actionDone) {
        facts.callsBusyRealMs = Bench::CallLedger::Instance().BusyRealMsSinceWatch();
        facts.callsBusyClockMs = Bench::CallLedger::Instance().BusyClockMsSinceWatch();
    }
    for (const QString& id : unpluggedWith) {
        const qint64 last = Bench::CallLedger::Instance().LastCallMs(id);
        if (last >= 0)
            facts.lastCallMs = qMax(facts.lastCallMs, last - startClockMs);
    }
    if (exitCode == ExitTimeLimit && facts.waitsFor.isEmpty())
        facts.waitsFor = LongStandingDialog();
    screenTimer.stop();
    stallMeter.Stop();
    emit Done(exitCode, message);
}

} // namespace Kalvex::Scenario
