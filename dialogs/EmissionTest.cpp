/*
 * Maps measurement indexes to the colours shown and collects one XYZ triple per measurement, then
 * judges them in Evaluate. Evaluate rejects a wrong count, non-finite values or a non-positive
 * white. It then scales every triple by the white's luminance, adapts it to the D65 white and
 * converts it to linear RGB. Finally it checks each colour but gray against the references,
 * sending results and log lines to the SingleTest given at construction.
 */
#include "EmissionTest.h"

#include "CheckerException.h"
#include "SingleTest.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace {

struct ShownColor
{
    const char* text;
    Qt::GlobalColor color;
};

// Indexed like EmissionTest::Index. The texts are only marked for translation here; ColorFor
// translates them, and the untranslated text serves as developer text and, lower-cased, in
// Unusable's message.
const ShownColor ShownColors[EmissionTest::ColorCount] = {
    {QT_TRANSLATE_NOOP("EmissionTest", "White measurement"), Qt::white},
    {QT_TRANSLATE_NOOP("EmissionTest", "Gray measurement"), Qt::gray},
    {QT_TRANSLATE_NOOP("EmissionTest", "Black measurement"), Qt::black},
    {QT_TRANSLATE_NOOP("EmissionTest", "Red measurement"), Qt::red},
    {QT_TRANSLATE_NOOP("EmissionTest", "Green measurement"), Qt::green},
    {QT_TRANSLATE_NOOP("EmissionTest", "Blue measurement"), Qt::blue},
};

using RGB = std::array<double, 3>;

// The colours as they should come out in linear RGB, by measurement index.
const RGB References[EmissionTest::ColorCount] = {
    RGB{1, 1, 1}, RGB{0.5, 0.5, 0.5}, RGB{0, 0, 0}, RGB{1, 0, 0}, RGB{0, 1, 0}, RGB{0, 0, 1},
};

// The white the instrument's values are adapted to (D65).
constexpr double WhiteX = 0.9505;
constexpr double WhiteZ = 1.0889;

RGB ToLinearRGB(double x, double y, double z)
{
    return RGB{3.2406 * x - 1.5372 * y - 0.4986 * z,
               -0.9689 * x + 1.8758 * y + 0.0415 * z,
               0.0557 * x - 0.204 * y + 1.057 * z};
}

// Only the order of distances matters to Evaluate, so the square root is left out.
double SquaredDistance(const RGB& a, const RGB& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

QString Fixed(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

EmissionTest::EmissionTest(SingleTest* test) : test(test)
{
}

QColor EmissionTest::ColorFor(int index, QString& userText, QString& developerText)
{
    if (index < 0 || index >= ColorCount)
        throw CheckerException(QString("unknown color %1").arg(index));
    const ShownColor& shown = ShownColors[index];
    developerText = shown.text;
    userText = QCoreApplication::translate("EmissionTest", shown.text);
    return QColor(shown.color);
}

void EmissionTest::AddMeasurement(const std::vector<float>& xyz)
{
    if (xyz.size() != 3)
        throw CheckerException(std::string("Invalid color size"));
    // The count is checked only in Evaluate, so more than six calls are accepted here.
    measurements.push_back(XYZ{double(xyz[0]), double(xyz[1]), double(xyz[2])});
}

void EmissionTest::Fail(const QString& developerDetail)
{
    test->AppendResult(false);
    test->AppendLog(QString(), developerDetail);
}

QString EmissionTest::Unusable() const
{
    // A NaN passes every comparison of the judgement, so a broken instrument
    // would pass; a white without light cannot be normalised.
    for (size_t i = 0; i < measurements.size(); ++i) {
        const XYZ& m = measurements[i];
        // Evaluate calls this only with exactly six measurements, so i stays inside ShownColors.
        if (!std::isfinite(m[0]) || !std::isfinite(m[1]) || !std::isfinite(m[2]))
            return QString(" (invalid %1: X=%2 Y=%3 Z=%4)")
                .arg(QString(ShownColors[i].text).toLower(), Fixed(m[0]), Fixed(m[1]), Fixed(m[2]));
    }
    const XYZ& white = measurements[White];
    // Evaluate divides by Y and by the X/Y and Z/Y ratios, so a zero component would make a scale
    // infinite or undefined.
    if (!(white[0] > 0 && white[1] > 0 && white[2] > 0))
        return QString(" (white measurement not positive: X=%1 Y=%2 Z=%3)")
            .arg(Fixed(white[0]), Fixed(white[1]), Fixed(white[2]));
    return QString();
}

bool EmissionTest::Evaluate()
{
    test->AppendLog(QCoreApplication::translate("EmissionTest", "Emission"), "Emission");
    // Checked first because Unusable reads measurements[White] and the loops below index all six
    // entries.
    if (measurements.size() != size_t(ColorCount)) {
        Fail(QString(" (wrong number of measurements: %1)").arg(measurements.size()));
        return false;
    }
    if (const QString reason = Unusable(); !reason.isEmpty()) {
        Fail(reason);
        return false;
    }

    // Normalise to the white's luminance, then adapt every value so that the
    // measured white becomes the reference white.
    const XYZ& white = measurements[White];
    // Example: a white measured at X 90, Y 100, Z 120 gives scaleX 0.9505 / 0.9 = 1.0561 and
    // scaleZ 1.0889 / 1.2 = 0.9074; after dividing by Y = 100 the white becomes X 0.9505, Y 1, Z
    // 1.0889.
    const double scaleX = WhiteX / (white[0] / white[1]);
    const double scaleZ = WhiteZ / (white[2] / white[1]);
    std::array<RGB, ColorCount> rgb;
    for (size_t i = 0; i < rgb.size(); ++i) {
        const XYZ& m = measurements[i];
        rgb[i] = ToLinearRGB(m[0] / white[1] * scaleX, m[1] / white[1], m[2] / white[1] * scaleZ);
    }

    // Gray is neither judged nor a competitor; a tie counts as recognised.
    for (size_t own = 0; own < rgb.size(); ++own) {
        if (own == Gray)
            continue;
        // A measured red at (0.6, 0.3, 0.3) lies 0.34 from red, 0.54 from black, 0.94 from green
        // and blue and 1.14 from white, so it passes.
        const double ownDistance = SquaredDistance(rgb[own], References[own]);
        for (size_t other = 0; other < rgb.size(); ++other) {
            if (other == Gray || other == own)
                continue;
            // The comparison is strict, so an equal distance keeps the colour recognised. The
            // first nearer reference ends the evaluation with a single false result.
            if (ownDistance > SquaredDistance(rgb[own], References[other])) {
                test->AppendResult(false);
                return false;
            }
        }
    }
    test->AppendResult(true);
    return true;
}
