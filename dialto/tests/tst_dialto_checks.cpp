// The Dialto suite's judgements at their limits (both sides of every
// boundary, with the measurement each records against its limit), the texts of the library's codes, the tick computation and the
// picture choices of the position dialog.

#include "Dialto.h"
#include "DialtoDeviceDialog.h"
#include "DialtoDeviceInfo.h"
#include "DialtoMeasurements.h"
#include "DialtoReflectance.h"
#include "DialtoText.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Ombrix::DeviceDriver::Dialto;

namespace {

// count scans whose every value is base; values listed in spread vary as
// base - h, base, base + h over three scans (sample deviation exactly h).
RawScanList Scans(int count, int32_t base = 1000)
{
    // Every scan has Dialto::ScanValues entries all equal to base, so every deviation is zero
    // until a test changes values.
    return RawScanList(size_t(count), RawScan(Dialto::ScanValues, base));
}

// What a check recorded for the running step, a line per measurement:
// "name = value in [low, high): pass", "(-" or "-)" for an open end.
QStringList Recorded(SingleTest& test)
{
    // The tests read the result as covering only the judgements since the previous call, so each
    // check is looked at on its own.
    QStringList lines;
    for (const Kalvex::History::Measurement& m : test.TakeMeasurements()) {
        // A missing end prints as "(-" or "-)": an AtMost(6.0) limit shows as "Dark 3 noise = 6 in
        // (-, 6]: pass".
        const QString low = m.low ? (m.lowInclusive ? "[" : "(") + QString::number(*m.low) : "(-";
        const QString high = m.high ? QString::number(*m.high) + (m.highInclusive ? "]" : ")") : "-)";
        // QString::number prints 6.0 as "6" and a NaN as "nan", which is what the expected lines
        // use.
        lines << QString("%1 = %2 in %3, %4: %5")
                     .arg(m.name, QString::number(m.value), low, high, m.passed ? "pass" : "fail");
    }
    return lines;
}

// The recorded line of the measurement name, or "none".
QString RecordedOf(const QStringList& recorded, const QString& name)
{
    for (const QString& line : recorded) {
        // Matching on the name followed by " = " keeps "LED temperature" from matching a line for
        // "LED temperature range".
        if (line.startsWith(name + " = "))
            return line;
    }
    return "none";
}

RawScanList LampScans(int32_t low, int32_t high)
{
    // The lowest and highest values at 136 are low and high, so the spread judged is high - low;
    // 1850 and 1870 put 1860 between them and give 20.
    RawScanList scans = Scans(3);
    scans[0][136] = low;
    scans[1][136] = (low + high) / 2;
    scans[2][136] = high;
    return scans;
}

} // namespace

// Each slot ending in _data fills a table whose rows QtTest runs through the slot of the same name
// without the suffix.
class DialtoChecksTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a library code with the developer text and the text for the person; an empty
    // user text means the code has none, and a code without an entry shows its number as the
    // developer text.
    void codeTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("developer");
        QTest::addColumn<QString>("user");
        QTest::newRow("success") << 0 << "no error" << "No error";
        QTest::newRow("disconnected") << 2 << "device not connected" << "Instrument disconnected";
        QTest::newRow("no user text") << 7 << "wrong sensor positition" << "";
        // 14 falls between known codes and must still show its number.
        QTest::newRow("gap in the table") << 14 << "14" << "";
        QTest::newRow("unknown code") << 42 << "42" << "";
        QTest::newRow("was pressed") << 1002 << "button was pressed" << "Button was pressed";
        QTest::newRow("calibration") << 2001 << "calibration position" << "Calibration position";
        QTest::newRow("past the dial") << 2004 << "2004" << "";
    }
    void codeTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, developer);
        QFETCH(QString, user);
        // Both texts come from the code alone, with no library call.
        QCOMPARE(DialtoStatusText(code), developer);
        QCOMPARE(DialtoStatusUserText(code), user);
    }

    // Positions 4 and -1 are outside the known ones and must fall back to "Unknown position"; for
    // the person only a non-empty text is required.
    void positionTexts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("developer");
        QTest::newRow("down") << 0 << "substrate position";
        QTest::newRow("ambient") << 3 << "ambient position";
        QTest::newRow("4") << 4 << "Unknown position";
        QTest::newRow("-1") << -1 << "Unknown position";
    }
    void positionTexts()
    {
        QFETCH(int, position);
        QFETCH(QString, developer);
        QCOMPARE(DialtoPositionText(position), developer);
        QCOMPARE(DialtoPositionUserText(position).isEmpty(), false);
    }

    // Worked cases: 10 and 2.5 give 4000; 10 and 3 give 3333, the fraction cut off; counts below
    // minimal are raised to it; a tick that is zero, negative or NaN makes the call unusable.
    void ticks_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("tick");
        QTest::addColumn<uint>("minimal");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("ticks");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("dark scans") << 10.0 << 2.5 << 1200u << true << 4000;
        QTest::newRow("truncated, not rounded") << 10.0 << 3.0 << 1200u << true << 3333;
        QTest::newRow("raised to the minimal count") << 1.0 << 2.5 << 1200u << true << 1200;
        QTest::newRow("exactly the minimal count") << 3.0 << 2.5 << 1200u << true << 1200;
        // The result is capped at the largest int32_t, and the call still counts as usable.
        QTest::newRow("beyond what the call carries") << 1e12 << 1e-3 << 0u << true
                                                       << std::numeric_limits<int32_t>::max();
        QTest::newRow("tick duration 0") << 10.0 << 0.0 << 1200u << false << 0;
        QTest::newRow("negative tick duration") << 10.0 << -2.5 << 1200u << false << 0;
        QTest::newRow("tick duration not a number") << 10.0 << nan << 1200u << false << 0;
    }
    void ticks()
    {
        QFETCH(double, time);
        QFETCH(double, tick);
        QFETCH(uint, minimal);
        QFETCH(bool, usable);
        QFETCH(int, ticks);
        int32_t result = 0;
        // The result is only compared on usable rows; on the others its value is not checked.
        QCOMPARE(Dialto::TicksFor(time, tick, minimal, &result), usable);
        if (usable)
            QCOMPARE(result, ticks);
    }

    // Every reading is tried just outside and exactly on each end of its range; the logged text is
    // compared only where a row gives one.
    void instrumentData_data()
    {
        QTest::addColumn<QString>("lt");
        QTest::addColumn<QString>("mlt");
        QTest::addColumn<QString>("dc");
        QTest::addColumn<QString>("adf");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<QString>("recorded");
        const QString range = "LED temperature range";
        const QString temperature = "LED temperature";
        const QString duty = "Duty cycle";
        const QString feedback = "AD feedback";
        // The measurement column names the record to look at; recorded is its expected line or
        // "none".
        QTest::newRow("typical") << "1" << "2140" << "17" << "3612" << true
                                 << " (LT: 1  MLT: 2140  DC: 17  ADF: 3612)" << feedback
                                 << "AD feedback = 3612 in [3200, 4000]: pass";
        QTest::newRow("LT -1") << "-1" << "2140" << "17" << "3612" << false << " (LT: -1  MLT: 2140  DC: 17  ADF: 3612)"
                               << range << "LED temperature range = -1 in [0, 3]: fail";
        QTest::newRow("LT 0") << "0" << "2140" << "17" << "3612" << true << "" << range
                              << "LED temperature range = 0 in [0, 3]: pass";
        QTest::newRow("LT 3") << "3" << "2140" << "17" << "3612" << true << "" << range
                              << "LED temperature range = 3 in [0, 3]: pass";
        QTest::newRow("LT 4") << "4" << "2140" << "17" << "3612" << false << "" << range
                              << "LED temperature range = 4 in [0, 3]: fail";
        QTest::newRow("MLT 498") << "1" << "498" << "17" << "3612" << false << "" << temperature
                                 << "LED temperature = 498 in [499, 3800]: fail";
        QTest::newRow("MLT 499") << "1" << "499" << "17" << "3612" << true << "" << temperature
                                 << "LED temperature = 499 in [499, 3800]: pass";
        QTest::newRow("MLT 3800") << "1" << "3800" << "17" << "3612" << true << "" << temperature
                                  << "LED temperature = 3800 in [499, 3800]: pass";
        QTest::newRow("MLT 3801") << "1" << "3801" << "17" << "3612" << false << "" << temperature
                                  << "LED temperature = 3801 in [499, 3800]: fail";
        QTest::newRow("DC 7") << "1" << "2140" << "7" << "3612" << false << "" << duty
                              << "Duty cycle = 7 in [8, 31]: fail";
        QTest::newRow("DC 8") << "1" << "2140" << "8" << "3612" << true << "" << duty
                              << "Duty cycle = 8 in [8, 31]: pass";
        QTest::newRow("DC 31") << "1" << "2140" << "31" << "3612" << true << "" << duty
                               << "Duty cycle = 31 in [8, 31]: pass";
        QTest::newRow("DC 32") << "1" << "2140" << "32" << "3612" << false << "" << duty
                               << "Duty cycle = 32 in [8, 31]: fail";
        QTest::newRow("ADF 3199") << "1" << "2140" << "17" << "3199" << false << "" << feedback
                                  << "AD feedback = 3199 in [3200, 4000]: fail";
        QTest::newRow("ADF 3200") << "1" << "2140" << "17" << "3200" << true << "" << feedback
                                  << "AD feedback = 3200 in [3200, 4000]: pass";
        QTest::newRow("ADF 4000") << "1" << "2140" << "17" << "4000" << true << "" << feedback
                                  << "AD feedback = 4000 in [3200, 4000]: pass";
        QTest::newRow("ADF 4001") << "1" << "2140" << "17" << "4001" << false << "" << feedback
                                  << "AD feedback = 4001 in [3200, 4000]: fail";
        // A text that is no number is no reading: nothing to record, and the check fails.
        QTest::newRow("not a number shows 0") << "1" << "warm" << "17" << "3612" << false
                                              << " (LT: 1  MLT: 0  DC: 17  ADF: 3612)" << temperature << "none";
        // An empty LT does not parse, so it shows 0 and no range record is made.
        QTest::newRow("empty shows 0") << "" << "2140" << "17" << "3612" << false
                                       << " (LT: 0  MLT: 2140  DC: 17  ADF: 3612)" << range << "none";
    }
    void instrumentData()
    {
        QFETCH(QString, lt);
        QFETCH(QString, mlt);
        QFETCH(QString, dc);
        QFETCH(QString, adf);
        QFETCH(bool, passes);
        QFETCH(QString, text);
        QFETCH(QString, measurement);
        QFETCH(QString, recorded);
        // A null suite is enough: the judgements need neither suite nor instrument.
        DialtoMeasurements test(nullptr);
        QString logged;
        QCOMPARE(test.InstrumentDataInRange(lt, mlt, dc, adf, &logged), passes);
        // Rows with an empty expected text skip this comparison.
        if (!text.isEmpty())
            QCOMPARE(logged, text);
        const QStringList all = Recorded(test);
        QCOMPARE(RecordedOf(all, measurement), recorded);
        // The other three readings are recorded whatever this one is.
        QCOMPARE(all.size(), recorded == "none" ? 3 : 4);
    }

    // NoiseAcceptable is called directly with counts and values: the spectral mean must lie in
    // [0.3, 1.2], and each channel may be at most 6.
    void noiseLimits_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("dark3");
        QTest::addColumn<double>("dark4");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("mean 0.3") << 128 << 2 << 0.3 << 2.0 << 2.0 << true << "Spectral noise"
                                  << "Spectral noise = 0.3 in [0.3, 1.2]: pass";
        QTest::newRow("mean below 0.3") << 128 << 2 << 0.2999 << 2.0 << 2.0 << false << "Spectral noise"
                                        << "Spectral noise = 0.2999 in [0.3, 1.2]: fail";
        QTest::newRow("mean 1.2") << 128 << 2 << 1.2 << 2.0 << 2.0 << true << "Spectral noise"
                                  << "Spectral noise = 1.2 in [0.3, 1.2]: pass";
        QTest::newRow("mean above 1.2") << 128 << 2 << 1.2001 << 2.0 << 2.0 << false << "Spectral noise"
                                        << "Spectral noise = 1.2001 in [0.3, 1.2]: fail";
        QTest::newRow("dark 3 at 6.0") << 128 << 2 << 0.8 << 6.0 << 2.0 << true << "Dark 3 noise"
                                       << "Dark 3 noise = 6 in (-, 6]: pass";
        QTest::newRow("dark 3 above 6.0") << 128 << 2 << 0.8 << 6.0001 << 2.0 << false << "Dark 3 noise"
                                          << "Dark 3 noise = 6.0001 in (-, 6]: fail";
        QTest::newRow("dark 4 at 6.0") << 128 << 2 << 0.8 << 2.0 << 6.0 << true << "Dark 4 noise"
                                       << "Dark 4 noise = 6 in (-, 6]: pass";
        QTest::newRow("dark 4 above 6.0") << 128 << 2 << 0.8 << 2.0 << 6.0001 << false << "Dark 4 noise"
                                          << "Dark 4 noise = 6.0001 in (-, 6]: fail";
        // A part of the scans that could not be worked out has no noise to record.
        QTest::newRow("a pixel short") << 127 << 2 << 0.8 << 2.0 << 2.0 << false << "Spectral noise" << "none";
        // A channel count of 0 returns before the channels are judged, so no Dark 3 record exists,
        // though the spectral one does.
        QTest::newRow("no channels") << 128 << 0 << 0.8 << 0.0 << 0.0 << false << "Dark 3 noise" << "none";
    }
    void noiseLimits()
    {
        QFETCH(int, pixels);
        QFETCH(int, channels);
        QFETCH(double, mean);
        QFETCH(double, dark3);
        QFETCH(double, dark4);
        QFETCH(bool, passes);
        QFETCH(QString, measurement);
        QFETCH(QString, recorded);
        DialtoMeasurements test(nullptr);
        QCOMPARE(test.NoiseAcceptable(size_t(pixels), size_t(channels), mean, dark3, dark4), passes);
        QCOMPARE(RecordedOf(Recorded(test), measurement), recorded);
    }

    void noiseFromScans()
    {
        // Three scans vary every pixel by -1, 0, +1 (deviation exactly 1)
        // and the channels by 6 (their limit).
        RawScanList scans = Scans(3);
        // Pixels 6 through 133 become 999, 1000 and 1001 over the three scans, a deviation of
        // exactly 1, inside the spectral range.
        for (int s = 0; s < 3; ++s) {
            for (int p = 6; p < 134; ++p)
                scans[size_t(s)][size_t(p)] = 1000 + (s - 1);
            // Channel 2 runs 474, 480, 486 and channel 3 the other way; their squares sum to 72,
            // 72 / 2 = 36, so each deviation is exactly 6, on the limit.
            scans[size_t(s)][2] = 480 + 6 * (s - 1);
            scans[size_t(s)][3] = 480 - 6 * (s - 1);
            // Values outside the spectral range must not count.
            scans[size_t(s)][0] = scans[size_t(s)][135] = 5000 * s;
        }
        DialtoMeasurements test(nullptr);
        QString text;
        QVERIFY(test.NoiseInRange(scans, &text));
        QCOMPARE(text, QString("(Standard Deviation size = 128 / 2 - bright: 1.000  dark 3: 6.000  dark 4: 6.000)"));

        // Channel 2 becomes 473, 480, 486: its mean is about 479.67 and its deviation about 6.51,
        // just over the limit.
        scans[0][2] = 480 - 7;
        // These records still come from the first call; the changed scan counts only once
        // NoiseInRange runs again.
        QCOMPARE(RecordedOf(Recorded(test), "Spectral noise"), QString("Spectral noise = 1 in [0.3, 1.2]: pass"));
        QVERIFY(!test.NoiseInRange(scans, &text));
        QVERIFY(RecordedOf(Recorded(test), "Dark 3 noise").endsWith(": fail"));
        // No dark scans, or only one: nothing to judge, and no division by n - 1 = 0.
        QVERIFY(!test.NoiseInRange({}, &text));
        // With no scans both deviation lists are empty, so every value shows as 0.
        QCOMPARE(text, QString("(Standard Deviation size = 0 / 0 - bright: 0.000  dark 3: 0.000  dark 4: 0.000)"));
        // One scan is fewer than two rows, so again both lists are empty.
        QVERIFY(!test.NoiseInRange(Scans(1), &text));
        QVERIFY(text.startsWith("(Standard Deviation size = 0 / 0"));
        // Neither count is right, so neither call records anything.
        QCOMPARE(Recorded(test), QStringList());
    }

    // Both ends are included: 19 fails, 20 passes, 4096 passes, 4097 fails.
    void lampSpread_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("19") << 1850 << 1869 << false << "LED temperature spread = 19 in [20, 4096]: fail";
        QTest::newRow("20") << 1850 << 1870 << true << "LED temperature spread = 20 in [20, 4096]: pass";
        QTest::newRow("4096") << 1000 << 5096 << true << "LED temperature spread = 4096 in [20, 4096]: pass";
        QTest::newRow("4097") << 1000 << 5097 << false << "LED temperature spread = 4097 in [20, 4096]: fail";
    }
    void lampSpread()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(bool, passes);
        QFETCH(QString, recorded);
        DialtoMeasurements test(nullptr);
        QString text;
        QCOMPARE(test.LampSpreadInRange(LampScans(low, high), &text), passes);
        // The text shows the lowest and highest values found, which are low and high.
        QCOMPARE(text, QString(" (LedTemp spawn: %1/%2)").arg(low).arg(high));
        QCOMPARE(Recorded(test), QStringList{recorded});
    }

    void lampSpreadWithoutScansFails()
    {
        // The start values of the search are no temperatures: nothing is recorded.
        DialtoMeasurements test(nullptr);
        QString text;
        // No scan holds the temperature, so the start values 100000 and 0 appear in the text and
        // the check fails without a record.
        QVERIFY(!test.LampSpreadInRange({}, &text));
        QCOMPARE(text, QString(" (LedTemp spawn: 100000/0)"));
        QCOMPARE(Recorded(test), QStringList());
    }

    // Above(30) excludes 30 itself; a wrong count fails the step even when the lightness passes.
    void lightness_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("lightness");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("20 bright") << 20 << 94.6 << true << "Lowest L* = 94.6 in (30, -): pass";
        QTest::newRow("L exactly 30") << 20 << 30.0 << false << "Lowest L* = 30 in (30, -): fail";
        QTest::newRow("L just above 30") << 20 << 30.001 << true << "Lowest L* = 30.001 in (30, -): pass";
        QTest::newRow("L not a number") << 20 << std::numeric_limits<double>::quiet_NaN() << false
                                        << "Lowest L* = nan in (30, -): fail";
        // The count fails the step; the lightness measured is still judged.
        QTest::newRow("19 good of 20") << 19 << 94.6 << false << "Lowest L* = 94.6 in (30, -): pass";
        QTest::newRow("21") << 21 << 94.6 << false << "Lowest L* = 94.6 in (30, -): pass";
        // An empty list records nothing, so the joined record is empty.
        QTest::newRow("none") << 0 << 94.6 << false << "";
    }
    void lightness()
    {
        QFETCH(int, count);
        QFETCH(double, lightness);
        QFETCH(bool, passes);
        QFETCH(QString, recorded);
        // Every colour starts at L* 94.6, a* -0.7 and b* 2.3.
        std::vector<DialtoReflectance::Lab> colours(size_t(count), {94.6, -0.7, 2.3});
        if (count > 0) {
            // The one to judge is not the last: every colour counts.
            colours[colours.size() / 2][0] = lightness;
        }
        DialtoReflectance test(nullptr);
        QCOMPARE(test.ResultsUsable(colours), passes);
        QCOMPARE(Recorded(test).join("; "), recorded);
    }

    // DeviationsSmall is called directly; Below(0.1) excludes 0.1, and the text shows the values
    // up to the first failure.
    void drift_data()
    {
        QTest::addColumn<QList<double>>("deviations");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("all small") << QList<double>{0.01, 0.02, 0.099} << true << "" << "b* standard deviation"
                                   << "b* standard deviation = 0.099 in (-, 0.1): pass";
        // L* fails first, so the text shows only 0.100, while a* and b* are still judged and
        // recorded.
        QTest::newRow("L exactly 0.1") << QList<double>{0.1, 0.5, 0.5} << false << " (0.100)" << "L* standard deviation"
                                       << "L* standard deviation = 0.1 in (-, 0.1): fail";
        QTest::newRow("b exactly 0.1") << QList<double>{0.01, 0.02, 0.1} << false << " (0.010 0.020 0.100)"
                                       << "b* standard deviation" << "b* standard deviation = 0.1 in (-, 0.1): fail";
        // The text stops at the first too large; the record keeps all three.
        QTest::newRow("a too large stops there") << QList<double>{0.01, 0.3, 0.9} << false << " (0.010 0.300)"
                                                 << "b* standard deviation"
                                                 << "b* standard deviation = 0.9 in (-, 0.1): fail";
        // An empty list makes no record and logs its size instead.
        QTest::newRow("no deviations") << QList<double>{} << false << "(Standard Deviation size = 0)"
                                       << "L* standard deviation" << "none";
    }
    void drift()
    {
        QFETCH(QList<double>, deviations);
        QFETCH(bool, passes);
        QFETCH(QString, text);
        QFETCH(QString, measurement);
        QFETCH(QString, recorded);
        DialtoReflectance test(nullptr);
        QString logged;
        // The QList from the table is copied into the std::vector that DeviationsSmall takes.
        QCOMPARE(test.DeviationsSmall(std::vector<double>(deviations.begin(), deviations.end()), &logged), passes);
        QCOMPARE(logged, text);
        QCOMPARE(RecordedOf(Recorded(test), measurement), recorded);
    }

    void driftOverMeasuredColours()
    {
        // Three colours L = 50 - 1, 50, 50 + 1: sample deviation of L exactly 1.
        const std::vector<DialtoReflectance::Lab> three{{49, 1, 2}, {50, 1, 2}, {51, 1, 2}};
        DialtoReflectance test(nullptr);
        QString text;
        // L* deviates by exactly 1 while a* and b* deviate by 0, so L* fails first and the text
        // shows only "1.000".
        QVERIFY(!test.DriftSmall(three, &text));
        QCOMPARE(text, QString(" (1.000)"));
        // One colour cannot give a deviation: the size says why.
        QVERIFY(!test.DriftSmall({{50, 1, 2}}, &text));
        QCOMPARE(text, QString("(Standard Deviation size = 0)"));
        // Rows of different lengths give no deviations at all.
        QVERIFY(ColumnDeviations({{1.0, 2.0}, {1.0}}).empty());
    }

    // The semicolon list becomes a comma list; with the second argument true the modes get the
    // names shown to the person.
    void modeList()
    {
        const QString modes = "SingleReflectance;ScanningReflectance";
        QCOMPARE(DialtoDeviceInfo::ModeList(modes, false), QString("SingleReflectance, ScanningReflectance"));
        QCOMPARE(DialtoDeviceInfo::ModeList(modes, true), QString("Reflectance, Reflectance Scan"));
    }

    // Each row gives the expected and actual positions, the white flag, the device picture index
    // expected and the arrow file; an unknown actual position, a match or an expected position of
    // 4 shows no arrow.
    void dialogPictures_data()
    {
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("actual");
        QTest::addColumn<bool>("white");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("unknown position") << 1 << -1 << true << 8 << "";
        QTest::newRow("at the expected position") << 2 << 2 << true << 2 << "";
        QTest::newRow("calibration from ambient") << 1 << 3 << true << 3 << "DialtoArrowWhiteTileFromAbove.png";
        QTest::newRow("ambient from down") << 3 << 0 << false << 4 << "DialtoArrowAmbientFromBelow.png";
        QTest::newRow("down from projector") << 0 << 2 << true << 2 << "DialtoArrowSubstrateFromAbove.png";
        QTest::newRow("projector from calibration") << 2 << 1 << false << 5 << "DialtoArrowProjectorFromBelow.png";
        QTest::newRow("expected 4") << 4 << 1 << true << 1 << "";
    }
    void dialogPictures()
    {
        QFETCH(int, expected);
        QFETCH(int, actual);
        QFETCH(bool, white);
        QFETCH(int, device);
        QFETCH(QString, arrow);
        DialtoDeviceDialog dialog(nullptr, white);
        // CalcDeviceImageIndex takes the white flag as an argument, besides the one the dialog was
        // built with.
        QCOMPARE(dialog.CalcDeviceImageIndex(actual, white), device);
        QCOMPARE(DialtoDeviceDialog::ArrowPicture(dialog.CalcArrowImageIndex(expected, actual)), arrow);
    }

    void pictureFollowsTheDialOnlyAtRest()
    {
        DialtoDeviceDialog dialog(nullptr, true);
        // The expected position (the first argument) shows at once; the device picture only
        // follows once updates are started.
        dialog.SetWanted(1, 3);
        QCOMPARE(dialog.ShownExpected(), 1); // the circle moves at once
        dialog.StartDeviceUpdates();
        // Passing through the projector position within one tick never shows it.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.ShownDevice(), 3, 10000);
        dialog.SetWanted(1, 2);
        // Position 2 is set and replaced before the picture updates, so the picture should go
        // straight to 1.
        dialog.SetWanted(1, 1);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.ShownDevice(), 1, 10000);
        // With the expected and actual positions both 1, no arrow is shown.
        QCOMPARE(dialog.ShownArrow(), DialtoDeviceDialog::NoArrow);
    }

    // Messages 0 and 7 have no text; 1 and 6 give the texts shown to the person.
    void messages_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("press") << 1 << "Please press the Dialto button";
        QTest::newRow("ambient") << 6 << "Turn your Dialto dial to the ambient position, and press the Dialto button";
        QTest::newRow("7") << 7 << "";
    }
    void messages()
    {
        QFETCH(int, message);
        QFETCH(QString, text);
        QCOMPARE(DialtoDeviceDialog::MessageText(message), text);
    }
};

// QTEST_MAIN supplies main and runs every private slot; the .moc include after it is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(DialtoChecksTest)
#include "tst_dialto_checks.moc"
