#include "SingleTest.h"

#include "TestSuite.h"
#include "UserPrompter.h"

#include <QCoreApplication>

#include <exception>

SingleTest::SingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : suite(suite), name(name), developerName(developerName)
{
}

SingleTest::~SingleTest() = default;

void SingleTest::Abort()
{
    aborted = true;
    waits.Notify();
}

bool SingleTest::PauseUnlessStopped(qint64 ms)
{
    return !waits.WaitUntil([this] { return aborted.load(); }, ms);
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
    aborted = runAbortFlag && runAbortFlag->load();
    userText.clear();
    developerText.clear();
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

void SingleTest::AddStep(Step step)
{
    steps.push_back(std::move(step));
}

void SingleTest::AppendLog(const QString& user, const QString& developer)
{
    userText += user;
    developerText += developer.isEmpty() ? user : developer;
}

void SingleTest::AppendResult(bool passed)
{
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

int SingleTest::ShowOk(const QString& title, const QString& text)
{
    Kalvex::UserPrompter* prompter = Kalvex::CurrentUserPrompter();
    return prompter ? prompter->ShowOk(ParentWidget(), title, text) : Kalvex::NoAnswer;
}

int SingleTest::ShowQuestion(const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
{
    Kalvex::UserPrompter* prompter = Kalvex::CurrentUserPrompter();
    return prompter ? prompter->ShowQuestion(ParentWidget(), title, text, yesText, noText)
                    : Kalvex::NoAnswer;
}
