// A bench file that does not hold: the bench starts empty and says why.

#include "VirtualBus.h"

#include <QtTest>

class BadFileTest : public QObject
{
    Q_OBJECT

private slots:
    void theBenchStartsEmptyAndSaysWhy()
    {
        const QString file = qEnvironmentVariable("KALVEX_BENCH_FILE");
        QVERIFY(file.endsWith("broken.json"));
        auto& bus = Kalvex::Bench::VirtualBus::Instance();
        QVERIFY(bus.Instruments().empty());
        QCOMPARE(bus.ConfigurationError(),
                 QString("Bench file %1: instruments[1].table: there is no instrument \"tabel\". "
                         "The bench starts empty.").arg(file));
    }
};

QTEST_GUILESS_MAIN(BadFileTest)
#include "tst_badfile.moc"
