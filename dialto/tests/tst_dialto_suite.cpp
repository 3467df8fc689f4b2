// The Dialto suite against the bench's simulated Dialto, step by step: the
// test lists of the editions and mode lists, the measurement steps when the
// instrument's tick duration is broken or another chip answers, the error
// of a refused scan, and Stop before and after the emission dialog exists.

#include "DialtoBench.h"
#include "DialtoCalibration.h"
#include "DialtoDeviceInfo.h"
#include "DialtoEmission.h"
#include "DialtoMeasurements.h"
#include "DialtoReflectance.h"
#include "DialtoSuite.h"
#include "VirtualBus.h"

#include <QtTest>

using namespace Kalvex::Bench;

namespace {

QString Developer(SingleTest& test, int step)
{
    test.RunStep(step);
    QString user;
    QString developer;
    test.TakeResult(user, developer);
    return developer;
}

} // namespace

class DialtoSuiteTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dialto = DialtoBench::Instance().Instrument("dialto");
        QVERIFY(dialto);
        dialto->ClearOverrides();
        for (DialtoFault fault : DialtoFaults().All())
            dialto->SetFault(fault, false);
    }

    void testList_data()
    {
        QTest::addColumn<QString>("modes");
        QTest::addColumn<QStringList>("tests");
        QTest::addColumn<int>("calibrations");
        const QStringList common{"General Information", "Instrument Information", "Button and Sensor Position Test",
                                 "Measurement Test", "Calibration Test"};
        QTest::newRow("white edition") << QString() << (common + QStringList{"Reflectance test", "Emission"}) << 3;
        QTest::newRow("emission and ambient light")
            << "SingleEmission;SingleAmbientLight" << (common + QStringList{"Emission"}) << 2;
        QTest::newRow("reflectance only") << "SingleReflectance" << (common + QStringList{"Reflectance test"}) << 1;
        QTest::newRow("no single mode") << "ScanningReflectance" << common << 0;
        QTest::newRow("names are case-sensitive") << "singleemission;SINGLEREFLECTANCE" << common << 0;
    }
    void testList()
    {
        QFETCH(QString, modes);
        QFETCH(QStringList, tests);
        QFETCH(int, calibrations);
        if (!modes.isEmpty())
            dialto->OverrideOption("AvailableMeasurementModes", modes);
        DialtoSuite suite(nullptr, QString());
        suite.BuildTests();
        QStringList names;
        for (int i = 0; i < suite.TestCount(); ++i)
            names << suite.GetTest(i)->DeveloperName();
        QCOMPARE(names, tests);
        DialtoCalibration calibration(&suite);
        calibration.BuildSteps();
        QCOMPARE(calibration.StepCount(), calibrations);
    }

    // The information test notes for the run's record what its report shows
    // of the instrument: a firmware, and neither a type nor a revision.
    void informationNotesWhatTheReportShows_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("firmware") << "2.0.1b";
        QTest::newRow("none given") << "";
    }
    void informationNotesWhatTheReportShows()
    {
        QFETCH(QString, version);
        dialto->OverrideOption("VersionString", version);
        DialtoSuite suite(nullptr, QString());
        DialtoDeviceInfo info(&suite);
        info.BuildSteps();
        QString report;
        for (int i = 0; i < info.StepCount(); ++i)
            report += Developer(info, i);
        QVERIFY2(report.contains("  Firmware: " + version + "\n"), qPrintable(report));
        const auto& facts = suite.InstrumentFacts();
        QCOMPARE(QStringList({facts.type, facts.revision, facts.firmware}), QStringList({"", "", version}));
    }

    void brokenTickDurationTakesNoScans_data()
    {
        QTest::addColumn<QString>("tickDuration");
        QTest::addColumn<QString>("developer");
        QTest::newRow("0") << "0" << "Dark measurement: Fail (Size: 0/0)";
        QTest::newRow("negative") << "-2.5" << "Dark measurement: Fail (Size: 0/0)";
        QTest::newRow("not a number") << "nan" << "Dark measurement: Fail (Size: 0/0)";
        QTest::newRow("text") << "fast"
                              << "Dark measurement: Fail (bad lexical cast: source type value could not be "
                                 "interpreted as target)";
        QTest::newRow("usable") << "2.5" << "Dark measurement: Successful";
    }
    void brokenTickDurationTakesNoScans()
    {
        QFETCH(QString, tickDuration);
        QFETCH(QString, developer);
        dialto->OverrideOption("TickDuration", tickDuration);
        DialtoSuite suite(nullptr, QString());
        DialtoMeasurements measurements(&suite);
        measurements.BuildSteps();
        QCOMPARE(Developer(measurements, 2).trimmed(), developer);
    }

    void anotherChipBetweenConstructionAndScan()
    {
        DialtoSuite suite(nullptr, QString());
        DialtoMeasurements measurements(&suite);
        measurements.BuildSteps();
        dialto->SetFault(DialtoFault::OtherChip, true);
        QCOMPARE(Developer(measurements, 2).trimmed(), QString("Dark measurement: Fail (Size: 0/0)"));
        // Without dark scans the noise check fails on the list sizes.
        QVERIFY(Developer(measurements, 3).contains("Fail(Standard Deviation size = 0 / 0"));
        dialto->SetFault(DialtoFault::OtherChip, false);
        QCOMPARE(Developer(measurements, 2).trimmed(), QString("Dark measurement: Successful"));
        QVERIFY(Developer(measurements, 3).contains("Successful(Standard Deviation size = 128 / 2"));
    }

    // A refused scan reports its own error: the scan count is set back
    // after it, which the library answers with "no error".
    void refusedScanReportsItsOwnError()
    {
        DialtoSuite suite(nullptr, QString());
        DialtoReflectance reflectance(&suite);
        reflectance.BuildSteps();
        // Nothing in this test calibrates the instrument: the scan is refused.
        QCOMPARE(Developer(reflectance, reflectance.StepCount() - 1).trimmed(),
                 QString("Reflectance scan: Fail (device not calibrated for ScanningReflectance)"));
        QCOMPARE(reflectance.Option("LastErrorText"), QString("no error"));
    }

    void stopBeforeAndAfterTheEmissionDialog()
    {
        DialtoSuite suite(nullptr, QString());
        DialtoEmission emission(&suite);
        emission.BuildSteps();
        emission.Abort(); // no dialog yet
        emission.Cleanup();
        emission.Abort(); // dialog gone
        QVERIFY(emission.IsAborted());
    }

private:
    std::shared_ptr<SimulatedDialto> dialto;
};

QTEST_MAIN(DialtoSuiteTest)
#include "tst_dialto_suite.moc"
