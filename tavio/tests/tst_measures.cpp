// Judgements of the Tavio tests that do not need an instrument.

#include "UloTestInfo.h"
#include "UloTestNoise.h"
#include "UloTestReflectance.h"
#include "UloTestZebra.h"

#include <QtTest>

class MeasuresTest : public QObject
{
    Q_OBJECT

private slots:
    void factoryCalibrationDate_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<char>("revision");
        QTest::addColumn<QDate>("date");
        // The same day, 24 March 2019, is stored day-month-year before revision E and
        // year-month-day from revision E on. 99999999 must give an invalid date.
        QTest::newRow("day month year before E") << 24032019u << 'C' << QDate(2019, 3, 24);
        QTest::newRow("year month day from E") << 20190324u << 'E' << QDate(2019, 3, 24);
        QTest::newRow("garbage is invalid") << 99999999u << 'E' << QDate();
    }

    void factoryCalibrationDate()
    {
        QFETCH(quint32, value);
        QFETCH(char, revision);
        QFETCH(QDate, date);
        QCOMPARE(UloTestInfo::FactoryCalibrationDate(value, revision), date);
    }

    void electronicNoise()
    {
        // Ten readings of 134 identical pixels have no spread, so the noise printed to three
        // places is 0.000.
        std::vector<std::vector<int32_t>> identical(10, std::vector<int32_t>(134, 1200));
        QCOMPARE(QString::number(UloTestNoise::ElectronicNoise(identical), 'f', 3), QString("0.000"));

        // Every pixel alternates by ±10 around its mean: sd = 10 * sqrt(10/9).
        std::vector<std::vector<int32_t>> alternating;
        for (int k = 0; k < 10; ++k)
            alternating.emplace_back(134, k % 2 ? 1210 : 1190);
        // The expected value is built in single precision, the same way the result is, so an exact
        // QCOMPARE holds. It is about 10.54.
        QCOMPARE(UloTestNoise::ElectronicNoise(alternating), double(float(std::sqrt(float(1000.0 / 9.0)))));

        // Ten readings with no pixels at all must throw rather than return a figure.
        std::vector<std::vector<int32_t>> empty(10);
        QVERIFY_THROWS_EXCEPTION(std::exception, UloTestNoise::ElectronicNoise(empty));
    }

    void lamp_data()
    {
        QTest::addColumn<float>("lightness");
        QTest::addColumn<qint64>("mit");
        QTest::addColumn<qint64>("cit");
        QTest::addColumn<qint64>("lot");
        QTest::addColumn<bool>("passed");
        // With cit 100 and lot 0, mit 100 passes and 121 fails. At lot 400000, 200 passes and 201
        // fails, and at lot 360000, 200 still passes. A fifth reading with lightness 30 or NaN
        // fails.
        QTest::newRow("new lamp within 1.2") << 95.0f << qint64(100) << qint64(100) << qint64(0) << true;
        QTest::newRow("new lamp above 1.2") << 95.0f << qint64(121) << qint64(100) << qint64(0) << false;
        QTest::newRow("old lamp may reach 2.00004") << 95.0f << qint64(200) << qint64(100) << qint64(400000) << true;
        QTest::newRow("old lamp beyond") << 95.0f << qint64(201) << qint64(100) << qint64(400000) << false;
        QTest::newRow("branches meet at 360000") << 95.0f << qint64(200) << qint64(100) << qint64(360000) << true;
        QTest::newRow("lightness exactly 30") << 30.0f << qint64(100) << qint64(100) << qint64(0) << false;
        QTest::newRow("broken reading") << std::nanf("") << qint64(100) << qint64(100) << qint64(0) << false;
    }

    void lamp()
    {
        QFETCH(float, lightness);
        QFETCH(qint64, mit);
        QFETCH(qint64, cit);
        QFETCH(qint64, lot);
        QFETCH(bool, passed);
        // Nine readings stay at L 95 and the fifth takes the row's lightness, so minL and meanL
        // follow it. The row passes only if every figure meets its limit.
        std::vector<UloTestReflectance::Lab> measurements(10, {95.0f, 0.1f, -0.2f});
        measurements[4][0] = lightness;
        bool allPass = true;
        for (const auto& m : UloTestReflectance::LampFiguresOf(measurements, mit, cit, lot).Measurements())
            allPass = allPass && m.limit.Passes(m.value);
        QCOMPARE(allPass, passed);
    }

    void drift()
    {
        std::vector<UloTestReflectance::Lab> same(10, {95.0f, 0.1f, -0.2f});
        QCOMPARE(UloTestReflectance::AverageDeltaE(same), 0.0);
        // L 95 and 95.4 are each 0.2 from their mean of 95.2, so the average is 0.2. The tolerance
        // of 1e-5 allows for float rounding.
        std::vector<UloTestReflectance::Lab> apart{{95.0f, 0, 0}, {95.4f, 0, 0}};
        QVERIFY(qAbs(UloTestReflectance::AverageDeltaE(apart) - 0.2) < 1e-5);
    }

    void rulerTravelIgnoresTheLastPosition()
    {
        const auto travel = UloTestZebra::TravelOf({0.05f, 0.20f, 0.40f, 0.10f, 0.02f, 0.9f});
        // Without dropping the last position, 0.9 would be the maximum.
        QCOMPARE(travel.min, 0.02f);
        QCOMPARE(travel.max, 0.40f);
        QCOMPARE(travel.distance, 0.40f - 0.02f);
    }
};

QTEST_GUILESS_MAIN(MeasuresTest)
#include "tst_measures.moc"
