/*
 * Runs a test's steps one at a time for the worker thread and gathers what each writes. RunStep
 * clears the per-step texts and measurements, calls the step and turns any exception into a failed
 * result; TakeResult and the accessors then hand the results on. Every wait goes through the one
 * WaitPoint, so Abort, called from another thread, can wake any of them by setting the atomic flag
 * and notifying. Dialog helpers reach the person through the current user prompter, with the
 * suite's main window as parent.
 */
#include "SingleTest.h"

#include "Clock.h"
#include "TestSuite.h"
#include "UserPrompter.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>

SingleTest::SingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : suite(suite), name(name), developerName(developerName)
{
}

SingleTest::~SingleTest() = default;

void SingleTest::Abort()
{
    // The flag is set before the notify because woken waits re-check aborted and would sleep again
    // if it were still false.
    aborted = true;
    waits.Notify();
}

bool SingleTest::PauseUnlessStopped(qint64 ms)
{
    // The wait ends early only when aborted becomes true. Negating its result gives true only when
    // the full ms passed without a Stop.
    return !waits.WaitUntil([this] { return aborted.load(); }, ms);
}

qint64 SingleTest::LookAgainMs()
{
    return Kalvex::Clock::AtLeastReal(1000, 500);
}

SingleTest::InstrumentLook SingleTest::Instrument()
{
    // With gone and news left empty, WaitFor ends only on done(), Stop or its time limit.
    return {};
}

SingleTest::WaitEnd SingleTest::WaitFor(const std::function<bool()>& done, qint64 timeoutMs)
{
    return WaitFor(done, timeoutMs, Instrument());
}

SingleTest::WaitEnd SingleTest::WaitFor(const std::function<bool()>& done, qint64 timeoutMs,
                                        const InstrumentLook& look)
{
    // The start time is taken once, so the limit covers the whole wait across every slice and
    // every look.
    const qint64 start = Kalvex::Clock::Milliseconds();
    for (;;) {
        // Never under the lock: a library may be delivering an event that
        // reports to this wait point meanwhile.
        if (look.gone && look.gone())
            return aborted ? WaitEnd::Aborted : WaitEnd::Gone;
        // Each slice is the look interval, cut to the time left. E.g. with everyMs 1000, a limit
        // of 2500 and 2200 elapsed, the slice is 300; past the limit it clamps to 0. A negative
        // timeout leaves the slice at everyMs.
        qint64 slice = look.everyMs;
        if (timeoutMs >= 0)
            slice = qMax<qint64>(0, qMin(slice, timeoutMs - (Kalvex::Clock::Milliseconds() - start)));
        if (waits.WaitUntil([&] { return done() || aborted || (look.news && look.news()); }, slice)) {
            // done is read again under the lock on its own, so when done and Stop both hold, Done
            // is returned, as the header orders.
            if (waits.Locked(done))
                return WaitEnd::Done;
            if (aborted)
                return WaitEnd::Aborted;
            // Only news woke the wait, so the loop goes back to call gone() outside the lock.
            continue; // news: look at the instrument now
        }
        // The overall limit is checked only after a slice ran out with nothing set; otherwise the
        // loop simply looks at the instrument again.
        if (timeoutMs >= 0 && Kalvex::Clock::Milliseconds() - start >= timeoutMs)
            return WaitEnd::TimedOut;
    }
}

QString SingleTest::GetTip()
{
    return tip;
}

void SingleTest::PrepareRun() {}

void SingleTest::Cleanup() {}

TestSuite* SingleTest::OwnerSuite()
{
    return suite;
}

QString SingleTest::ReconnectTip()
{
    return QCoreApplication::translate(
        "SingleTest",
        "Please disconnect the instrument, reconnect it and try again. "
        "Contact Ombrix Customer Service if this doesn't solve the issue.");
}

void SingleTest::RunStep(int index)
{
    // A Stop that came between two steps makes this step start aborted, so its first wait ends at
    // once.
    aborted = runAbortFlag && runAbortFlag->load();
    userText.clear();
    developerText.clear();
    measurements.clear();
    // An index past the last step fails the step without calling anything.
    if (index >= StepCount()) {
        result = false;
        return;
    }
    try {
        result = steps[size_t(index)]();
    } catch (const std::exception& e) {
        AppendResult(false);
        AppendLog(QString(), " (" + QString::fromUtf8(e.what()) + ")");
        result = false;
    } catch (...) {
        AppendResult(false);
        AppendLog(QString(), " (Unknown excpt)");
        result = false;
    }
}

namespace {
void IndentLines(QString& text)
{
    if (text.isEmpty())
        return;
    // E.g. "a\nb" becomes "  a\n  b\n". Empty text stays empty, so a silent step adds no blank
    // line.
    text.replace("\n", "\n  ");
    text = "  " + text + "\n";
}
} // namespace

bool SingleTest::TakeResult(QString& user, QString& developer) const
{
    user = userText;
    developer = developerText;
    IndentLines(user);
    IndentLines(developer);
    return result;
}

bool SingleTest::Judge(const QString& measurement, double value, const Kalvex::Limit& limit,
                       const QString& unit)
{
    Kalvex::History::Measurement m;
    m.name = measurement;
    m.value = value;
    m.unit = unit;
    m.low = limit.low;
    m.high = limit.high;
    m.lowInclusive = limit.lowInclusive;
    m.highInclusive = limit.highInclusive;
    // Limit::Passes decides the result. The value and its limits are kept for the record whether
    // it passes or not.
    m.passed = limit.Passes(value);
    measurements.push_back(m);
    return m.passed;
}

void SingleTest::AddStep(Step step)
{
    steps.push_back(std::move(step));
}

void SingleTest::AppendLog(const QString& user, const QString& developer)
{
    userText += user;
    // An empty developer text takes the user text, so a step that logs once gets the same line in
    // both texts.
    developerText += developer.isEmpty() ? user : developer;
}

void SingleTest::AppendResult(bool passed)
{
    // Only the user text is translated. The developer text always gets the English ": Successful"
    // or ": Fail", which RunRecorder::StepName cuts at.
    userText += QCoreApplication::translate("SingleTest", ": ")
              + (passed ? QCoreApplication::translate("SingleTest", "Successful")
                        : QCoreApplication::translate("SingleTest", "Fail"));
    developerText += passed ? ": Successful" : ": Fail";
}

QObject* SingleTest::ParentWidget()
{
    TestSuite* owner = OwnerSuite();
    return owner ? owner->ParentWidget() : nullptr;
}

void SingleTest::MoveToDialogThread(QObject* helper)
{
    QObject* parent = ParentWidget();
    // With no suite or no main window, the helper goes to the application's main thread.
    helper->moveToThread(parent ? parent->thread() : QCoreApplication::instance()->thread());
}

int SingleTest::ShowOk(const QString& title, const QString& text)
{
    Kalvex::UserPrompter* prompter = Kalvex::CurrentUserPrompter();
    // Without a prompter this returns NoAnswer at once instead of blocking.
    return prompter ? prompter->ShowOk(ParentWidget(), title, text) : Kalvex::NoAnswer;
}

int SingleTest::ShowQuestion(const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
{
    Kalvex::UserPrompter* prompter = Kalvex::CurrentUserPrompter();
    return prompter ? prompter->ShowQuestion(ParentWidget(), title, text, yesText, noText)
                    : Kalvex::NoAnswer;
}
