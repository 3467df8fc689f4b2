// The clock that lets tests pass long waits quickly.

#include "Clock.h"
#include "WaitPoint.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QtTest>

#include <thread>

using Kalvex::Clock;

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    // Resets to real time after each test, so a speed or environment value that one test sets
    // cannot carry into the next.
    void cleanup()
    {
        qunsetenv("KALVEX_CLOCK_SPEED");
        Clock::SetSpeed(1.0);
    }

    void speedShortensWaitsAndAdvancesClockTime()
    {
        // At speed 1000 the ten-minute sleep takes about 600 ms of real time, well inside the
        // one-minute bound, while clock time still advances the full ten minutes.
        Clock::SetSpeed(1000.0);
        const qint64 before = Clock::Milliseconds();
        const auto stampBefore = Clock::Now();
        QElapsedTimer real;
        real.start();
        Clock::Sleep(10 * 60 * 1000); // the ten-minute lamp pause
        QVERIFY(real.elapsed() < 60 * 1000);
        QVERIFY(Clock::Milliseconds() - before >= 10 * 60 * 1000 - 50);
        QVERIFY((Clock::Now() - stampBefore).total_milliseconds() >= 10 * 60 * 1000 - 50);

        QMutex mutex;
        QWaitCondition never;
        QMutexLocker lock(&mutex);
        // Nothing signals this condition, so the wait of 3000 clock milliseconds must time out and
        // return false. At this speed that is about 3 ms of real time.
        QVERIFY(!Clock::Wait(never, mutex, 3000));
    }

    void clockTimeNeverJumpsBackWhenTheSpeedChanges()
    {
        // At speed 500, clock time runs ahead of real time. Dropping back to 1 must continue from
        // there instead of falling back to the real elapsed time.
        Clock::SetSpeed(500.0);
        Clock::Sleep(1000);
        const qint64 fast = Clock::Milliseconds();
        Clock::SetSpeed(1.0);
        QVERIFY(Clock::Milliseconds() >= fast);
        // A negative speed is refused and leaves the current speed of 1 in place.
        Clock::SetSpeed(-3.0); // ignored
        QCOMPARE(Clock::Speed(), 1.0);
    }

    void environmentSpeedIsAFiniteNumberInRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected"); // 0: refused, real time
        QTest::newRow("typical") << "200" << 200.0;
        QTest::newRow("real time") << "1" << 1.0;
        QTest::newRow("fastest") << "10000" << 10000.0;
        QTest::newRow("blanks around") << " 50 " << 50.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("negative") << "-5" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        // The accepted range is 1 to 10000, both ends included. Values outside it, non-finite
        // values and unparsable text are refused.
        QTest::newRow("slower than real time") << "0.5" << 0.0;
        QTest::newRow("too fast") << "10001" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("tiny") << "1e-300" << 0.0;
        QTest::newRow("huge") << "1e308" << 0.0;
    }

    void environmentSpeedIsAFiniteNumberInRange()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Checks the parser alone first, then the same text applied through the environment.
        QCOMPARE(Clock::ParseEnvironmentSpeed(text).value_or(0.0), expected);

        // A speed of 300 is set first, so a refused text must bring the speed back to 1 rather
        // than leave 300 in place.
        Clock::SetSpeed(300.0);
        qputenv("KALVEX_CLOCK_SPEED", text.toUtf8());
        // A refused text must log a warning that quotes the value. The test fails if the expected
        // message never comes.
        if (expected == 0.0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KALVEX_CLOCK_SPEED=\".*\" ignored: "));
        Clock::ApplyEnvironment();
        QCOMPARE(Clock::Speed(), expected == 0.0 ? 1.0 : expected);
    }

    void realInstrumentLibraryTurnsAnEnvironmentSpeedIntoRealTime()
    {
        // An environment speed is applied first, so the next line can show that loading a real
        // instrument library drops it back to 1.
        qputenv("KALVEX_CLOCK_SPEED", "500");
        Clock::ApplyEnvironment();
        QCOMPARE(Clock::Speed(), 500.0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KALVEX_CLOCK_SPEED ignored: libTavio.so is not a stand-in"));
        Clock::RealInstrumentLibraryLoaded("libTavio.so");
        QCOMPARE(Clock::Speed(), 1.0);

        // Tests set their speed themselves and keep it.
        Clock::SetSpeed(400.0);
        // Speed 400 was set after the earlier load, so a second load leaves it unchanged.
        Clock::RealInstrumentLibraryLoaded("libTavio.so");
        QCOMPARE(Clock::Speed(), 400.0);
    }

    // A wait point never loses a report: one made before the wait starts
    // ends it at once, one made during the wait wakes it, none times out.
    void waitPointKeepsEveryReport_data()
    {
        QTest::addColumn<QString>("report"); // "before", "during", "none"
        QTest::addColumn<bool>("done");
        QTest::newRow("reported before the wait") << "before" << true;
        QTest::newRow("reported while waiting") << "during" << true;
        QTest::newRow("nothing reported") << "none" << false;
    }

    void waitPointKeepsEveryReport()
    {
        QFETCH(QString, report);
        QFETCH(bool, done);
        // Runs in real time, so the 20 ms delay and the 50 ms limit are real milliseconds.
        Kalvex::Clock::SetSpeed(1);
        Kalvex::WaitPoint waits;
        bool reported = false;
        if (report == "before")
            waits.Notify([&] { reported = true; });
        // The thread is started in every case so it can always be joined. It reports only for
        // "during", 20 ms in, while the main thread is most likely already inside WaitUntil.
        std::thread reporter([&] {
            if (report == "during") {
                QThread::msleep(20);
                waits.Notify([&] { reported = true; });
            }
        });
        QElapsedTimer timer;
        timer.start();
        // A short limit keeps the no-report case quick. The long limit only bounds a wait that
        // would otherwise hang on failure.
        const qint64 limitMs = report == "none" ? 50 : 10000;
        QCOMPARE(waits.WaitUntil([&] { return reported; }, limitMs), done);
        reporter.join();
        if (report == "before")
            QVERIFY(timer.elapsed() < 1000);
        if (report == "none")
            QVERIFY(timer.elapsed() >= 49);
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
