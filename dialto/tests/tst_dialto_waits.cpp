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
    using DialtoSingleTest::WaitEnd;
    using DialtoSingleTest::WaitFor;
    using DialtoSingleTest::WaitForWake;

    // The person's answer, as a dialog reports it.
    void Answer()
    {
        waits.Notify([this] { answered = true; });
    }
    bool answered = false; // guarded by the wait point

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
        QCOMPARE(test->WaitForWake(50), WaitingTest::WaitEnd::TimedOut);
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, "D-100", test.get());
        const qint64 start = Kalvex::Clock::Milliseconds();
        QCOMPARE(test->WaitForWake(kStepMs), WaitingTest::WaitEnd::Done);
        QVERIFY(Kalvex::Clock::Milliseconds() - start < 1000);
        QCOMPARE(test->TakeWakes(), 1);
        // Taken: the wait after it waits again.
        QCOMPARE(test->WaitForWake(50), WaitingTest::WaitEnd::TimedOut);
    }

    void severalEventsBetweenWaitsAreOneWake()
    {
        DialtoSingleTest::EventHandler(DIALTO_EVENT_DIAL, "D-100", test.get());
        DialtoSingleTest::EventHandler(DIALTO_EVENT_DIAL, "D-100", test.get());
        QCOMPARE(test->WaitForWake(kStepMs), WaitingTest::WaitEnd::Done);
        QCOMPARE(test->TakeWakes(), 2);
    }

    void stopBetweenWaitsIsNeverATimeout()
    {
        test->Abort();
        const qint64 start = Kalvex::Clock::Milliseconds();
        QCOMPARE(test->WaitForWake(kStepMs), WaitingTest::WaitEnd::Aborted);
        QVERIFY(Kalvex::Clock::Milliseconds() - start < 1000);
        // Even when the time is up as well.
        QCOMPARE(test->WaitForWake(0), WaitingTest::WaitEnd::Aborted);
    }

    void stopDuringAWaitEndsItAtOnce()
    {
        QElapsedTimer real;
        real.start();
        QTimer::singleShot(50, this, [this] { test->Abort(); });
        std::atomic<int> end{-1};
        std::thread worker([&] { end = int(test->WaitForWake(Kalvex::WaitPoint::Forever)); });
        QTRY_VERIFY_WITH_TIMEOUT(end >= 0, 5000);
        worker.join();
        QCOMPARE(WaitingTest::WaitEnd(end.load()), WaitingTest::WaitEnd::Aborted);
    }

    // A wait for the person's answer (Continue) goes on through the
    // instrument's events: turning the dial, as the dialog asks, is no
    // answer, neither now nor from before the wait.
    void onlyTheAnswerEndsAWaitForIt_data()
    {
        QTest::addColumn<int>("eventBefore"); // 0: none
        QTest::addColumn<int>("eventDuring"); // 0: none
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("end");
        const int timedOut = int(WaitingTest::WaitEnd::TimedOut);
        const int done = int(WaitingTest::WaitEnd::Done);
        QTest::newRow("dial turned before") << int(DIALTO_EVENT_DIAL) << 0 << false << timedOut;
        QTest::newRow("dial turned during") << 0 << int(DIALTO_EVENT_DIAL) << false << timedOut;
        QTest::newRow("button pressed during") << 0 << int(DIALTO_EVENT_BUTTON) << false << timedOut;
        QTest::newRow("answered after a turn") << int(DIALTO_EVENT_DIAL) << int(DIALTO_EVENT_DIAL) << true << done;
        QTest::newRow("answered, no event") << 0 << 0 << true << done;
    }
    void onlyTheAnswerEndsAWaitForIt()
    {
        QFETCH(int, eventBefore);
        QFETCH(int, eventDuring);
        QFETCH(bool, answer);
        QFETCH(int, end);
        if (eventBefore)
            DialtoSingleTest::EventHandler(eventBefore, "D-100", test.get());
        std::thread person([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (eventDuring)
                DialtoSingleTest::EventHandler(eventDuring, "D-100", test.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (answer)
                test->Answer();
        });
        const WaitingTest* waiting = test.get();
        // Clock ms: 200 real ms without an answer, time enough for it with one.
        const auto ended = test->WaitFor([waiting] { return waiting->answered; }, answer ? 600000 : 20000);
        person.join();
        QCOMPARE(int(ended), end);
    }

    void stopEndsAWaitForTheAnswer()
    {
        DialtoSingleTest::EventHandler(DIALTO_EVENT_DIAL, "D-100", test.get());
        QTimer::singleShot(50, this, [this] { test->Abort(); });
        std::atomic<int> end{-1};
        std::thread worker([&] { end = int(test->WaitFor([] { return false; })); });
        QTRY_VERIFY_WITH_TIMEOUT(end >= 0, 5000);
        worker.join();
        QCOMPARE(WaitingTest::WaitEnd(end.load()), WaitingTest::WaitEnd::Aborted);
    }

    void eventsOfAnotherInstrumentWakeNobody()
    {
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, "D-999", test.get());
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, nullptr, test.get());
        QCOMPARE(test->WaitForWake(50), WaitingTest::WaitEnd::TimedOut);
        QCOMPARE(test->TakeWakes(), 0);
    }

    void withoutSerialNumberNoEventMatches()
    {
        suite->SetSerialNumber(QString());
        test->ListenToEvents();
        DialtoSingleTest::EventHandler(DIALTO_EVENT_BUTTON, "", test.get());
        QCOMPARE(test->WaitForWake(50), WaitingTest::WaitEnd::TimedOut);
    }

private:
    std::unique_ptr<DialtoSuite> suite;
    std::unique_ptr<WaitingTest> test;
};

QTEST_MAIN(DialtoWaitsTest)
#include "tst_dialto_waits.moc"
