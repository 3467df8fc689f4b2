// The one wait of a test: it ends on done(), Stop, the instrument's
// departure or its time limit, and says which; when two come together,
// done() wins over Stop, and Stop over the departure.

#include "Clock.h"
#include "SingleTest.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

class WaitingTest : public SingleTest
{
public:
    WaitingTest() : SingleTest("Wait", "Wait", nullptr) {}
    using SingleTest::WaitEnd;
    using SingleTest::WaitFor;
    bool CanRepeat() override { return false; }
    void BuildSteps() override {}

    // What the test's reporters can say: "d" done, "s" Stop, "g" gone
    // without a word (only a look tells), "r" gone and reported.
    void Report(const QString& what)
    {
        // One report: things said together reach the wait together.
        waits.Notify([&] {
            aborted = aborted || what.contains('s');
            done = done || what.contains('d');
            reported = reported || what.contains('r');
            gone = gone || what.contains('g') || what.contains('r');
        });
    }
    InstrumentLook Look(qint64 everyMs)
    {
        return {[this] { return gone.load(); }, [this] { return reported; }, everyMs};
    }

    bool done = false;     //!< Guarded by the wait point.
    bool reported = false; //!< Guarded by the wait point.
    std::atomic<bool> gone{false};
};

} // namespace

class WaitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Kalvex::Clock::SetSpeed(1);
    }

    void waitSaysWhatEndedIt_data()
    {
        QTest::addColumn<QString>("before");  // reported before the wait
        QTest::addColumn<QString>("during");  // reported 20 ms into the wait
        QTest::addColumn<qint64>("timeoutMs");
        QTest::addColumn<qint64>("lookEveryMs");
        QTest::addColumn<int>("end");
        const int done = int(WaitingTest::WaitEnd::Done);
        const int timedOut = int(WaitingTest::WaitEnd::TimedOut);
        const int aborted = int(WaitingTest::WaitEnd::Aborted);
        const int gone = int(WaitingTest::WaitEnd::Gone);
        const qint64 limit = 10000; // clock ms: far beyond "at once", short of a hang
        const qint64 never = 600000; // no look but the first within the test
        QTest::newRow("done before") << "d" << "" << limit << never << done;
        QTest::newRow("done during") << "" << "d" << limit << never << done;
        QTest::newRow("nothing: time is up") << "" << "" << qint64(50) << qint64(20) << timedOut;
        QTest::newRow("stopped before") << "s" << "" << limit << never << aborted;
        QTest::newRow("stopped during") << "" << "s" << limit << never << aborted;
        QTest::newRow("gone before: the first look") << "g" << "" << limit << never << gone;
        QTest::newRow("gone silently: the next look") << "" << "g" << limit << qint64(20) << gone;
        QTest::newRow("gone and reported: at once") << "" << "r" << limit << never << gone;
        QTest::newRow("done and stopped") << "" << "ds" << limit << never << done;
        QTest::newRow("done and reported gone") << "" << "dr" << limit << never << done;
        QTest::newRow("stopped and reported gone") << "" << "sr" << limit << never << aborted;
        QTest::newRow("gone and stopped before") << "gs" << "" << limit << never << aborted;
        QTest::newRow("gone before, done latched") << "gd" << "" << limit << never << gone;
    }

    void waitSaysWhatEndedIt()
    {
        QFETCH(QString, before);
        QFETCH(QString, during);
        QFETCH(qint64, timeoutMs);
        QFETCH(qint64, lookEveryMs);
        QFETCH(int, end);
        WaitingTest test;
        test.Report(before);
        std::thread reporter([&] {
            if (!during.isEmpty()) {
                QThread::msleep(20);
                test.Report(during);
            }
        });
        QElapsedTimer real;
        real.start();
        const auto ended = test.WaitFor([&] { return test.done; }, timeoutMs, test.Look(lookEveryMs));
        reporter.join();
        QCOMPARE(int(ended), end);
        // Every end but the time limit comes at once, not at a later look.
        QVERIFY(real.elapsed() < 5000);
    }
};

QTEST_GUILESS_MAIN(WaitTest)
#include "tst_wait.moc"
