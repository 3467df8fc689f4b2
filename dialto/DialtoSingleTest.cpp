/*
 * Gives the Dialto tests the library's options, a way to fail a step with the library's last error
 * text, and waits driven by the instrument's events. ListenToEvents stores the suite's serial
 * number and registers the static EventHandler with this test as its context. The handler, called
 * by the library, increments pendingWakes under the wait point for events of that instrument, and
 * the waits and TakeWakes consume them. StopListening releases the handler, and the destructor
 * calls it before the test goes away.
 */
#include "DialtoSingleTest.h"

#include "DialtoLibrary.h"

#include <QWidget>

#include <cstring>
#include <utility>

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
    // A null context or identity is ignored; an empty stored identity never matches, so events
    // before ListenToEvents count nothing.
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
    // Without a suite the identity stays empty and no event is counted.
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

SingleTest::InstrumentLook DialtoSingleTest::Instrument()
{
    // The first check reports the instrument gone whenever the connection status is not OK; the
    // second takes every pending wake at once.
    return {[] { return DialtoLibrary::Instance().GetConnectionStatus() != DIALTO_OK; },
            [this] { return std::exchange(pendingWakes, 0) > 0; }};
}

SingleTest::WaitEnd DialtoSingleTest::WaitForWake(qint64 timeoutMs)
{
    // The predicate only reads pendingWakes, leaving the wake for TakeWakes.
    return WaitFor([this] { return pendingWakes > 0; }, timeoutMs);
}

QWidget* DialtoSingleTest::DialogParent()
{
    return qobject_cast<QWidget*>(ParentWidget());
}
