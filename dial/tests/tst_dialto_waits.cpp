// The Dialto tests' waits: an instrument event or a Stop that comes while a
// step reads the instrument between two waits is honoured by the next wait
// at once (not at the step's deadline), a Stop is never taken for a
// time-out, and events of another instrument wake nobody.

#include "Clock.h"
#include "DialtoSingleTest.h"
#include "DialtoSuite.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

class WaitingTest : public DialtoSingleTest
{
public:
    using DialtoSingleTest::DialtoSingleTest;
    using DialtoSingleTest::ListenToEvents;
    using DialtoSingleTest::StopListening;
    using DialtoSingleTest::TakeWakes;
    using DialtoSingleTest::Wait;
    using DialtoSingleTest::WaitEnd;

    bool CanRepeat() override { return false; }
    void BuildSteps() override {}
};

constexpr qint64 kStepMs = 15000;

} // namespace

class DialtoWaitsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Kalvex::Clock::SetSpeed(100);
    }

    void init()
    {
        suite = std::make_unique<DialtoSuite>(nullptr, QString());
        suite->SetSerialNumber("D-100");
        test = std::make_unique<WaitingTest>("Waits", "Waits", suite.get());
        test->ListenToEvents();
    }

    void cleanup()
    {
        test->StopListening();
        test.reset();
        suite.reset();
    }

    void eventBetweenTwoWaitsEndsTheNextWaitAtOnce()
    {
        // The first wait ends by its own time; the step then reads the
        // instrument, and the press arrives while it does.
        QCOMPARE(test->Wait(50), WaitingTest::WaitEnd::TimedOut);
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, "D-100", test.get());
        const qint64 start = Kalvex::Clock::Milliseconds();
        QCOMPARE(test->Wait(kStepMs), WaitingTest::WaitEnd::Woken);
        QVERIFY(Kalvex::Clock::Milliseconds() - start < 1000);
        QCOMPARE(test->TakeWakes(), 1);
        // Taken: the wait after it waits again.
        QCOMPARE(test->Wait(50), WaitingTest::WaitEnd::TimedOut);
    }

    void severalEventsBetweenWaitsAreOneWake()
    {
        DialtoSingleTest::EventHandler(DIALTO_EVENT_DIAL, "D-100", test.get());
        DialtoSingleTest::EventHandler(DIALTO_EVENT_DIAL, "D-100", test.get());
        QCOMPARE(test->Wait(kStepMs), WaitingTest::WaitEnd::Woken);
        QCOMPARE(test->TakeWakes(), 2);
    }

    void stopBetweenWaitsIsNeverATimeout()
    {
        test->Abort();
        const qint64 start = Kalvex::Clock::Milliseconds();
        QCOMPARE(test->Wait(kStepMs), WaitingTest::WaitEnd::Aborted);
        QVERIFY(Kalvex::Clock::Milliseconds() - start < 1000);
        // Even when the time is up as well.
        QCOMPARE(test->Wait(0), WaitingTest::WaitEnd::Aborted);
    }

    void stopDuringAWaitEndsItAtOnce()
    {
        QElapsedTimer real;
        real.start();
        QTimer::singleShot(50, this, [this] { test->Abort(); });
        std::atomic<int> end{-1};
        std::thread worker([&] { end = int(test->Wait(Kalvex::WaitPoint::Forever)); });
        QTRY_VERIFY_WITH_TIMEOUT(end >= 0, 5000);
        worker.join();
        QCOMPARE(WaitingTest::WaitEnd(end.load()), WaitingTest::WaitEnd::Aborted);
    }

    void eventsOfAnotherInstrumentWakeNobody()
    {
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, "D-999", test.get());
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, nullptr, test.get());
        QCOMPARE(test->Wait(50), WaitingTest::WaitEnd::TimedOut);
        QCOMPARE(test->TakeWakes(), 0);
    }

    void withoutSerialNumberNoEventMatches()
    {
        suite->SetSerialNumber(QString());
        test->ListenToEvents();
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, "", test.get());
        QCOMPARE(test->Wait(50), WaitingTest::WaitEnd::TimedOut);
    }

private:
    std::unique_ptr<DialtoSuite> suite;
    std::unique_ptr<WaitingTest> test;
};

QTEST_MAIN(DialtoWaitsTest)
#include "tst_dialto_waits.moc"
