#include "DialtoSingleTest.h"

#include "Clock.h"
#include "DialtoLibrary.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <cstring>

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

DialtoSingleTest::DialtoSingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : SingleTest(name, developerName, suite)
{
}

DialtoSingleTest::~DialtoSingleTest()
{
    // The library must not call into a test that is gone.
    StopListening();
}

DialtoSuite* DialtoSingleTest::OwnerSuite()
{
    return qobject_cast<DialtoSuite*>(suite);
}

QString DialtoSingleTest::Option(const QString& key)
{
    return DialtoLibrary::Instance().GetOption(key);
}

int DialtoSingleTest::SetOption(const QString& key, const QString& value)
{
    return DialtoLibrary::Instance().SetOption(key, value);
}

bool DialtoSingleTest::FailWithLastError()
{
    return FailWith(Option("LastErrorText"));
}

bool DialtoSingleTest::FailWith(const QString& lastErrorText)
{
    AppendResult(false);
    AppendLog(QString(), " (" + lastErrorText + ")");
    return false;
}

void DIALTO_CALL DialtoSingleTest::EventHandler(int, const char* identity, void* context)
{
    auto* test = static_cast<DialtoSingleTest*>(context);
    if (!test || !identity)
        return;
    test->waits.Notify([test, identity] {
        if (!test->identity.isEmpty() && std::strcmp(identity, test->identity.constData()) == 0)
            ++test->pendingWakes;
    });
}

void DialtoSingleTest::ListenToEvents()
{
    const QByteArray serial = suite ? suite->SerialNumber().toUtf8() : QByteArray();
    waits.Locked([&] { identity = serial; });
    DialtoLibrary::Instance().RegisterEventHandler(&DialtoSingleTest::EventHandler, this);
    listening = true;
}

void DialtoSingleTest::StopListening()
{
    if (!listening)
        return;
    // The library returns once no call of the handler is under way.
    DialtoLibrary::Instance().ReleaseEventHandler(0);
    listening = false;
}

int DialtoSingleTest::TakeWakes()
{
    return waits.Locked([this] {
        const int taken = pendingWakes;
        pendingWakes = 0;
        return taken;
    });
}

DialtoSingleTest::WaitEnd DialtoSingleTest::Wait(qint64 timeoutMs, const std::function<bool()>& done)
{
    const qint64 connectionCheckMs = Kalvex::Clock::AtLeastReal(1000, 500);
    const qint64 start = Kalvex::Clock::Milliseconds();
    for (;;) {
        qint64 slice = connectionCheckMs;
        if (timeoutMs >= 0)
            slice = qMax<qint64>(0, qMin(slice, timeoutMs - (Kalvex::Clock::Milliseconds() - start)));
        const bool ended = waits.WaitUntil(
            [&] { return pendingWakes > 0 || aborted || (done && done()); }, slice);
        if (aborted)
            return WaitEnd::Aborted;
        if (ended)
            return WaitEnd::Woken;
        if (DialtoLibrary::Instance().GetConnectionStatus() != DIALTO_OK)
            return WaitEnd::Disconnected;
        if (timeoutMs >= 0 && Kalvex::Clock::Milliseconds() - start >= timeoutMs)
            return WaitEnd::TimedOut;
    }
}

DialtoSingleTest::WaitEnd DialtoSingleTest::WaitUntilDone(qint64 timeoutMs, const std::function<bool()>& done)
{
    const qint64 start = Kalvex::Clock::Milliseconds();
    for (;;) {
        // Events that came before are no answer either.
        TakeWakes();
        qint64 left = timeoutMs;
        if (timeoutMs >= 0)
            left = qMax<qint64>(0, timeoutMs - (Kalvex::Clock::Milliseconds() - start));
        const WaitEnd end = Wait(left, done);
        if (end != WaitEnd::Woken)
            return end;
        if (waits.Locked(done))
            return WaitEnd::Woken;
        // An event: perhaps the cable came out.
        if (DialtoLibrary::Instance().GetConnectionStatus() != DIALTO_OK)
            return WaitEnd::Disconnected;
    }
}

QWidget* DialtoSingleTest::DialogParent()
{
    return qobject_cast<QWidget*>(ParentWidget());
}

void DialtoSingleTest::MoveToDialogThread(QObject* helper)
{
    QObject* parent = ParentWidget();
    helper->moveToThread(parent ? parent->thread() : QCoreApplication::instance()->thread());
}
