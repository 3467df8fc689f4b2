// The time a simulated instrument spends on its work: all of it while the
// instrument stays, and no more once it is gone, however it went.

#include "BenchScheduler.h"
#include "Clock.h"
#include "DeviceTypes.h"
#include "InstrumentTime.h"
#include "VirtualBus.h"

#include <QtTest>

#include <atomic>

using namespace Kalvex::Bench;

class InstrumentTimeTest : public QObject
{
    Q_OBJECT

private slots:
    // The clock speed is set once, before any row, so every Schedule and Spend below runs at the
    // same speed.
    void initTestCase() { Kalvex::Clock::SetSpeed(10); }

    // Each row starts from an empty bus holding two Lumeno-type instruments, "lumeno" and "other".
    // QVERIFY fails the row if the bus refuses either one.
    void init()
    {
        VirtualBus::Instance().Clear();
        for (const char* id : {"lumeno", "other"}) {
            VirtualInstrument instrument;
            instrument.id = id;
            instrument.deviceType = DeviceTypes::Lumeno;
            QVERIFY(VirtualBus::Instance().Add(instrument));
        }
    }

    // halfWay names what the scheduled hands do at half the time. stays is what Spend must return.
    void spend_data()
    {
        QTest::addColumn<QString>("halfWay");
        QTest::addColumn<bool>("stays");
        // The empty string matches none of the branches below, so the hands do nothing.
        QTest::newRow("nothing happens") << "" << true;
        QTest::newRow("another instrument leaves") << "unplug other" << true;
        QTest::newRow("unplugged") << "unplug" << false;
        QTest::newRow("replugged, back at once") << "replug" << false;
        QTest::newRow("its own power cut") << "power off" << false;
    }

    void spend()
    {
        QFETCH(QString, halfWay);
        QFETCH(bool, stays);
        // The hands act at 2000 ms. An instrument that leaves then must show a spent time from
        // 2000 up to, but not including, 4000.
        constexpr qint64 ms = 4000;
        std::atomic<bool> powered{true};
        // The check is bound to "lumeno" before anything changes. That is why a replug, which
        // brings the instrument straight back, still fails it.
        const InstrumentTime::StillThere onBus = InstrumentTime::OnBus("lumeno");
        BenchScheduler hands("hands");
        // The lambda captures by reference and runs on the scheduler while Spend is still waiting.
        hands.Schedule(ms / 2, [&] {
            if (halfWay == "unplug other") {
                VirtualBus::Instance().Unplug("other");
            } else if (halfWay == "unplug") {
                VirtualBus::Instance().Unplug("lumeno");
            } else if (halfWay == "replug") {
                VirtualBus::Instance().Replug("lumeno");
            } else if (halfWay == "power off") {
                // powered is atomic because the scheduled task writes it while Spend's check reads
                // it.
                powered = false;
                // A power cut is not a change on the bus, so Spend is told to look at its
                // condition again.
                InstrumentTime::LookAgain();
            }
        });
        qint64 spent = -1;
        // Spend returns whether the check held for the whole time and writes the time spent to
        // spent.
        QCOMPARE(InstrumentTime::Spend(ms, [&] { return onBus() && powered; }, &spent), stays);
        // An instrument that stays uses the full 4000 ms. Otherwise spent must fall in [2000,
        // 4000), and it is printed if it does not.
        if (stays)
            QCOMPARE(spent, ms);
        else
            QVERIFY2(spent >= ms / 2 && spent < ms, qPrintable(QString::number(spent)));
    }

    // An instrument already off the bus makes Spend give up at once: false, with under 1000 of the
    // 60000 ms spent.
    void nothingIsSpentOnAnInstrumentAlreadyGone()
    {
        VirtualBus::Instance().Unplug("lumeno");
        qint64 spent = -1;
        QVERIFY(!InstrumentTime::Spend(60000, InstrumentTime::OnBus("lumeno"), &spent));
        QVERIFY(spent >= 0 && spent < 1000);
    }
};

QTEST_GUILESS_MAIN(InstrumentTimeTest)
#include "tst_instrumenttime.moc"
