#pragma once

#include "DialtoSdk.h"
#include "DialtoSuite.h"
#include "SingleTest.h"

#include <functional>

class QWidget;

// Base of the Dialto tests: the library's last error in the log, the
// instrument's events and waits that end when it is unplugged.
class DialtoSingleTest : public SingleTest
{
    Q_OBJECT

public:
    DialtoSingleTest(const QString& name, const QString& developerName, TestSuite* suite);
    ~DialtoSingleTest() override;

    DialtoSuite* OwnerSuite() override;

    QString Option(const QString& key);
    int SetOption(const QString& key, const QString& value);

    // The library's event handler: wakes the test that is its context when
    // the event comes from the suite's instrument (its serial number).
    static void DIALTO_CALL EventHandler(int event, const char* identity, void* context);

protected:
    // Result fail and " (LastErrorText)"; returns false. Call it right
    // after the failing call: any other call may replace the text.
    bool FailWithLastError();
    // The same with the last error text read earlier.
    bool FailWith(const QString& lastErrorText);

    // Registers EventHandler with this test; events of the instrument with
    // the suite's serial number count as wakes from now on.
    void ListenToEvents();
    void StopListening();
    // Wakes not yet taken by a wait, taken (and cleared) under the wait
    // point's lock.
    int TakeWakes();

    // Gone when the library no longer finds the instrument; an event of it
    // that no wait asked for (taken as it is seen) makes a wait look at once.
    InstrumentLook Instrument() override;
    // Waits until a wake is pending (Done; it is not taken), Stop or the
    // instrument is gone, at most timeoutMs clock ms.
    WaitEnd WaitForWake(qint64 timeoutMs);

    QWidget* DialogParent();

private:
    int pendingWakes = 0;    //!< Guarded by the wait point.
    QByteArray identity;     //!< Guarded by the wait point: whose events count.
    bool listening = false;  //!< Worker only.
};
