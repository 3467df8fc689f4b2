// The emission judgement: which colour to show, and whether six measured
// colours are recognisably the ones shown.

#include "CheckerException.h"
#include "EmissionTest.h"
#include "ScreenColors.h"
#include "SingleTest.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Measurements = std::vector<std::vector<float>>;
// Registers the list of XYZ triples so it can be a QTest data column.
Q_DECLARE_METATYPE(Measurements)

namespace {

// The test that owns the judgement; runs one step and shows its texts.
class OwnerTest : public SingleTest
{
public:
    OwnerTest() : SingleTest("Emission", "Emission", nullptr) {}
    bool CanRepeat() override { return false; }
    void BuildSteps() override {}

    // Clears earlier steps so that RunStep(0) runs the one just added, then returns the inherited
    // result that step left.
    bool RunAlone(Step step)
    {
        steps.clear();
        AddStep(std::move(step));
        RunStep(0);
        return result;
    }
    QString Developer() const { return developerText; }
};

// What an ideal instrument reports for the six colours, on a screen of the
// given white luminance whose white is off by the given factors in X and Z.
Measurements Ideal(double luminance = 120.0, double tintX = 1.0, double tintZ = 1.0)
{
    // White, half gray, black, red, green and blue in linear RGB, in the order of the colour
    // indices 0 to 5 that colorFor checks.
    const double linear[6][3] = {{1, 1, 1}, {0.5, 0.5, 0.5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Measurements all;
    for (const auto& rgb : linear) {
        std::vector<float> xyz = ScreenXYZ(rgb[0], rgb[1], rgb[2], luminance);
        // Only X and Z are tinted; Y stays as ScreenXYZ gave it, e.g. white at 120 keeps Y = 120 ×
        // (0.2126 + 0.7152 + 0.0722) = 120.
        xyz[0] = float(xyz[0] * tintX);
        xyz[2] = float(xyz[2] * tintZ);
        all.push_back(xyz);
    }
    return all;
}

// Takes the list by value, so each row changes its own copy of Ideal().
Measurements With(Measurements all, int index, std::vector<float> xyz)
{
    all[size_t(index)] = std::move(xyz);
    return all;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();

} // namespace

class EmissionJudgementTest : public QObject
{
    Q_OBJECT

private slots:
    void colorFor_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 white") << 0 << QColor(255, 255, 255) << "White measurement";
        QTest::newRow("1 gray") << 1 << QColor(160, 160, 164) << "Gray measurement";
        QTest::newRow("2 black") << 2 << QColor(0, 0, 0) << "Black measurement";
        QTest::newRow("3 red") << 3 << QColor(255, 0, 0) << "Red measurement";
        QTest::newRow("4 green") << 4 << QColor(0, 255, 0) << "Green measurement";
        QTest::newRow("5 blue") << 5 << QColor(0, 0, 255) << "Blue measurement";
        QTest::newRow("6 unknown") << 6 << QColor() << "unknown color 6";
        QTest::newRow("-1 unknown") << -1 << QColor() << "unknown color -1";
    }

    void colorFor()
    {
        QFETCH(int, index);
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QString user;
        QString developer;
        try {
            // A valid expected colour marks rows that must return that colour and set both texts;
            // an invalid one marks rows that must throw with the text as message.
            const QColor shown = EmissionTest::ColorFor(index, user, developer);
            QVERIFY2(color.isValid(), "an unknown index must throw");
            QCOMPARE(shown, color);
            QCOMPARE(developer, text);
            QCOMPARE(user, text); // no translation loaded
        } catch (const CheckerException& e) {
            QVERIFY2(!color.isValid(), e.what());
            QCOMPARE(QString(e.what()), text);
        }
    }

    void measurementNeedsThreeValues_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("two values") << 2;
        QTest::newRow("four values") << 4;
        QTest::newRow("none") << 0;
    }

    void measurementNeedsThreeValues()
    {
        QFETCH(int, size);
        OwnerTest owner;
        EmissionTest emission(&owner);
        // The first call checks that it throws, the second reads the message; neither may add a
        // measurement, so the count stays 0.
        QVERIFY_THROWS_EXCEPTION(CheckerException, emission.AddMeasurement(std::vector<float>(size_t(size), 1.f)));
        try {
            emission.AddMeasurement(std::vector<float>(size_t(size), 1.f));
        } catch (const CheckerException& e) {
            QCOMPARE(QString(e.what()), QString("Invalid color size"));
        }
        QCOMPARE(emission.MeasurementCount(), 0);
    }

    void evaluate_data()
    {
        QTest::addColumn<Measurements>("measurements");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("developer");

        const QString pass = "Emission: Successful";
        const QString fail = "Emission: Fail";
        QTest::newRow("the six references") << Ideal() << true << pass;
        // Rows that expect a pass however bright the white is, from 0.5 to 350, and with a white
        // of 8% less X and 15% more Z.
        QTest::newRow("bright screen with a tinted white") << Ideal(350.0, 0.92, 1.15) << true << pass;
        QTest::newRow("dim screen") << Ideal(0.5) << true << pass;
        // Each failing row swaps one colour for a measurement closer to another shown colour; red
        // becomes 0.4 red plus 0.6 green.
        QTest::newRow("red nearer green than red")
            << With(Ideal(), 3, ScreenXYZ(0.4, 0.6, 0)) << false << fail;
        QTest::newRow("blue nearer black than blue")
            << With(Ideal(), 5, ScreenXYZ(0, 0, 0.4)) << false << fail;
        QTest::newRow("black brighter than half the white")
            << With(Ideal(), 2, ScreenXYZ(0.6, 0.6, 0.6)) << false << fail;
        QTest::newRow("green as white") << With(Ideal(), 4, ScreenXYZ(1, 1, 1)) << false << fail;
        // Both rows expect a pass though the gray is far off, so a wrong gray alone must not fail
        // the judgement.
        QTest::newRow("gray measured as black") << With(Ideal(), 1, ScreenXYZ(0, 0, 0)) << true << pass;
        QTest::newRow("gray measured as red") << With(Ideal(), 1, ScreenXYZ(1, 0, 0)) << true << pass;

        // Exactly six measurements are needed; five, seven or none fail, and the count appears in
        // the text.
        Measurements five = Ideal();
        five.pop_back();
        QTest::newRow("five measurements") << five << false << fail + " (wrong number of measurements: 5)";
        Measurements seven = Ideal();
        seven.push_back(seven.back());
        QTest::newRow("seven measurements") << seven << false << fail + " (wrong number of measurements: 7)";
        QTest::newRow("none") << Measurements() << false << fail + " (wrong number of measurements: 0)";

        // Unusable values must fail, not divide by zero or compare NaN.
        QTest::newRow("white with zero Y") << With(Ideal(), 0, {100, 0, 100}) << false
                                           << fail + " (white measurement not positive: X=100.000 Y=0.000 Z=100.000)";
        // Each component of white must be positive; the text gives X, Y and Z with three decimals.
        QTest::newRow("white with zero X") << With(Ideal(), 0, {0, 100, 100}) << false
                                           << fail + " (white measurement not positive: X=0.000 Y=100.000 Z=100.000)";
        QTest::newRow("white with zero Z") << With(Ideal(), 0, {100, 100, 0}) << false
                                           << fail + " (white measurement not positive: X=100.000 Y=100.000 Z=0.000)";
        // Negated white is -114.060, -120.000, -130.680, i.e. 120 × 0.9505, 120 × 1.0 and 120 ×
        // 1.089 from ScreenXYZ, reported as not positive.
        QTest::newRow("all values negated") << [] {
            Measurements all = Ideal();
            for (auto& m : all)
                for (float& v : m)
                    v = -v;
            return all;
        }() << false << fail + " (white measurement not positive: X=-114.060 Y=-120.000 Z=-130.680)";
        QTest::newRow("NaN in the green") << With(Ideal(), 4, {NaN, 50, 10}) << false
                                          << fail + " (invalid green measurement: X=nan Y=50.000 Z=10.000)";
        QTest::newRow("NaN in the gray") << With(Ideal(), 1, {50, NaN, 50}) << false
                                         << fail + " (invalid gray measurement: X=50.000 Y=nan Z=50.000)";
        // An all-NaN white expects "invalid", not "not positive", so the validity check must come
        // before the positivity check.
        QTest::newRow("NaN white") << With(Ideal(), 0, {NaN, NaN, NaN}) << false
                                   << fail + " (invalid white measurement: X=nan Y=nan Z=nan)";
        QTest::newRow("infinite blue") << With(Ideal(), 5, {1, 1, Infinity}) << false
                                       << fail + " (invalid blue measurement: X=1.000 Y=1.000 Z=inf)";
    }

    void evaluate()
    {
        QFETCH(Measurements, measurements);
        QFETCH(bool, passes);
        QFETCH(QString, developer);
        OwnerTest owner;
        EmissionTest emission(&owner);
        // Every measurement is added before the step runs, as the judgement takes them all at
        // once.
        for (const auto& m : measurements)
            emission.AddMeasurement(m);
        const bool passed = owner.RunAlone([&] { return emission.Evaluate(); });
        // The developer text must be exactly the verdict line, with the reason in brackets when it
        // fails.
        QCOMPARE(owner.Developer(), developer);
        QCOMPARE(passed, passes);
    }

    void clearedMeasurementsStartFromNone()
    {
        OwnerTest owner;
        EmissionTest emission(&owner);
        for (const auto& m : Ideal())
            emission.AddMeasurement(m);
        // Clearing must leave nothing behind: twelve measurements would fail the count check.
        emission.ClearMeasurements();
        for (const auto& m : Ideal())
            emission.AddMeasurement(m);
        QVERIFY(owner.RunAlone([&] { return emission.Evaluate(); }));
    }
};

// Builds a QCoreApplication only; these cases show no widgets.
QTEST_GUILESS_MAIN(EmissionJudgementTest)
#include "tst_emissiontest.moc"
