// Whole runs of the Tavio suite against the simulated instrument with the
// automatic operator doing the person's part: every prompt is answered and
// every physical step performed without anybody at the bench.

#include "StandInFixture.h"

#include "RunController.h"
#include "TestExitStatus.h"
#include "TestThread.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWidget>

using namespace TavioTesting;

class TavioWholeRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LoadBench(); }

    void init()
    {
        ResetBench();
        Kalvex::Clock::SetSpeed(400);
        TavioBench::Instance().Operator().SetEnabled(true);
    }

    void cleanup() { TavioBench::Instance().Operator().SetEnabled(false); }

    void run_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QList<TavioFault>>("faults");
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QStringList>("expected");
        const QList<TavioFault> none;
        QTest::newRow("revision E passes") << "tavio-e" << none << Kalvex::Passed
                                           << QStringList{"Emission: Successful", "(electronic noise: ",
                                                          "Dual Reflectance Scan calibration: Successful (WLS=",
                                                          "Scan with positioning sensors: Successful"};
        QTest::newRow("revision C passes") << "tavio-c" << none << Kalvex::Passed
                                           << QStringList{"(dark noise: ", "Reflectance drift test: Successful"};
        QTest::newRow("Vistro passes") << "vistro" << none << Kalvex::Passed << QStringList{"Vistro"};
        QTest::newRow("weak lamp fails the lamp test")
            << "tavio-e" << QList<TavioFault>{TavioFault::WeakLamp} << Kalvex::Failed << QStringList{"Lamp test: Fail"};
        QTest::newRow("swapped channels fail the emission test")
            << "tavio-e" << QList<TavioFault>{TavioFault::EmissionChannelSwap} << Kalvex::Failed
            << QStringList{"Emission: Fail"};
        // The instrument measures the screen: colours that never change
        // under it cannot pass, whatever the program believes it shows.
        QTest::newRow("a frozen screen fails the emission test")
            << "tavio-e" << QList<TavioFault>{TavioFault::FrozenScreen} << Kalvex::Failed
            << QStringList{"Emission: Fail"};
        QTest::newRow("in use fails the open test")
            << "tavio-c" << QList<TavioFault>{TavioFault::InUse} << Kalvex::Failed
            << QStringList{"is in use by another application - 51", "Inspection: "};
    }

    void run()
    {
        QFETCH(QString, instrument);
        QFETCH(QList<TavioFault>, faults);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QStringList, expected);
        for (TavioFault fault : faults)
            TavioBench::Instance().Instrument(instrument)->SetFault(fault, true);

        QString developer;
        Kalvex::TestExitStatus exit = Kalvex::Aborted;
        QVERIFY(RunSuite(instrument, developer, exit));
        if (exit != status)
            qInfo().noquote() << developer; // longer than a failure message may be
        QCOMPARE(exit, status);
        for (const QString& text : expected)
            QVERIFY2(developer.contains(text), qPrintable(text + "\n----\n" + developer));
    }

    // Reports of runs compare as text: every run measures the same values.
    void runsRepeat()
    {
        QStringList readings[2];
        for (QStringList& lines : readings) {
            QString developer;
            Kalvex::TestExitStatus exit = Kalvex::Aborted;
            QVERIFY(RunSuite("tavio-e", developer, exit));
            QCOMPARE(exit, Kalvex::Passed);
            // The counters and the lamp's burning time grow from run to run.
            for (const QString& line : developer.split('\n')) {
                if (line.contains("Successful (") && !line.contains("Lamp test"))
                    lines << line;
            }
        }
        QVERIFY(readings[0].size() > 20);
        if (readings[1] != readings[0])
            qInfo().noquote() << readings[0].join('\n') << "\n-----\n" << readings[1].join('\n');
        QCOMPARE(readings[1], readings[0]);
    }

private:
    // Runs the Tavio suite for the instrument; false when it did not end in time.
    static bool RunSuite(const QString& instrument, QString& developer, Kalvex::TestExitStatus& exit)
    {
        QWidget mainWindow;
        mainWindow.show();
        RunController controller(&mainWindow);
        QObject::connect(&controller, &RunController::log, &mainWindow,
                         [&developer](const QString&, const QString& text) { developer += text; });
        QSignalSpy finished(&controller, &RunController::finished);
        controller.SetupTestThread(&TestThread::StartTestTavio, Path(qPrintable(instrument)));
        if (!finished.wait(60000))
            return false;
        exit = finished.front().front().value<Kalvex::TestExitStatus>();
        return true;
    }
};

QTEST_MAIN(TavioWholeRunTest)
#include "tst_tavio_wholerun.moc"
