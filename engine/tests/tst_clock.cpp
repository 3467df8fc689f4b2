// The clock that lets tests pass long waits quickly.

#include "Clock.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QtTest>

using Kalvex::Clock;

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::SetSpeed(1.0); }

    void speedShortensWaitsAndAdvancesClockTime()
    {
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
        QVERIFY(!Clock::Wait(never, mutex, 3000));
    }

    void clockTimeNeverJumpsBackWhenTheSpeedChanges()
    {
        Clock::SetSpeed(500.0);
        Clock::Sleep(1000);
        const qint64 fast = Clock::Milliseconds();
        Clock::SetSpeed(1.0);
        QVERIFY(Clock::Milliseconds() >= fast);
        Clock::SetSpeed(-3.0); // ignored
        QCOMPARE(Clock::Speed(), 1.0);
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
