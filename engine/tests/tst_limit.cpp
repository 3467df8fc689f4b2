// A limit's ends: inclusive or strict, open on one side, and a value that
// is not a number.

#include "Limit.h"

#include <QTest>

#include <limits>

using Kalvex::Limit;

// Registers Limit with Qt's meta-type system, which QTest needs to use it as a data column.
Q_DECLARE_METATYPE(Limit)

class TestLimit : public QObject
{
    Q_OBJECT

private slots:
    void passes_data()
    {
        QTest::addColumn<Limit>("limit");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("passes");
        // NaN compares false against every end, so no limit passes it, not even a limit with no
        // ends.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Above and Below are strict, so the end value itself fails. AtLeast and AtMost include
        // the end.
        QTest::newRow("above: at the end") << Limit::Above(0.7) << 0.7 << false;
        QTest::newRow("above: past it") << Limit::Above(0.7) << 0.7000001 << true;
        QTest::newRow("at least: at the end") << Limit::AtLeast(0.7) << 0.7 << true;
        QTest::newRow("at least: short of it") << Limit::AtLeast(0.7) << 0.6999999 << false;
        QTest::newRow("below: at the end") << Limit::Below(10.0) << 10.0 << false;
        QTest::newRow("at most: at the end") << Limit::AtMost(10.0) << 10.0 << true;
        // Between excludes both of its ends, while Within includes both.
        QTest::newRow("between: low end") << Limit::Between(-300, 300) << -300.0 << false;
        QTest::newRow("between: inside") << Limit::Between(-300, 300) << 299.9 << true;
        QTest::newRow("within: both ends") << Limit::Within(1, 2) << 2.0 << true;
        QTest::newRow("within: past the high end") << Limit::Within(1, 2) << 2.0001 << false;
        QTest::newRow("not a number") << Limit::AtMost(10.0) << nan << false;
        // A default Limit has no ends on either side, yet it still refuses NaN.
        QTest::newRow("no end: not a number") << Limit{} << nan << false;
    }
    void passes()
    {
        QFETCH(Limit, limit);
        QFETCH(double, value);
        QFETCH(bool, passes);
        QCOMPARE(limit.Passes(value), passes);
    }
};

QTEST_GUILESS_MAIN(TestLimit)
#include "tst_limit.moc"
