// Judgements of the Tavio tests that do not need an instrument.

#include "UloTestInfo.h"
#include "UloTestNoise.h"

#include <QtTest>

// Needs no instrument: it calls only static judgements of UloTestInfo and UloTestNoise.
class MeasuresTest : public QObject
{
    Q_OBJECT

private slots:
    void factoryCalibrationDate_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<char>("revision");
        QTest::addColumn<QDate>("date");
        // Before revision E the value is read as day, month, year; from E on it is read as year,
        // month, day. So these two rows give the same date, and a value that forms no valid date
        // gives a null QDate.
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
        // Ten identical readings of 134 pixels give a noise of exactly zero.
        std::vector<std::vector<int32_t>> identical(10, std::vector<int32_t>(134, 1200));
        QCOMPARE(QString::number(UloTestNoise::ElectronicNoise(identical), 'f', 3), QString("0.000"));

        // Every pixel alternates by ±10 around its mean: sd = 10 * sqrt(10/9).
        std::vector<std::vector<int32_t>> alternating;
        for (int k = 0; k < 10; ++k)
            alternating.emplace_back(134, k % 2 ? 1210 : 1190);
        // The expected value is computed in float, like the function: the variance is 100 × 10 / 9
        // = 1000/9.
        QCOMPARE(UloTestNoise::ElectronicNoise(alternating), double(float(std::sqrt(float(1000.0 / 9.0)))));

        // Ten readings with no pixels must throw rather than return a value.
        std::vector<std::vector<int32_t>> empty(10);
        QVERIFY_THROWS_EXCEPTION(std::exception, UloTestNoise::ElectronicNoise(empty));
    }
};

QTEST_GUILESS_MAIN(MeasuresTest)
#include "tst_measures.moc"
