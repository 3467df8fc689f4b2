#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <vector>

class SingleTest;

// The judgement shared by the emission tests: the six screen colours are
// measured as tristimulus values (X, Y, Z) and each measured colour must be
// recognisably the colour that was shown. Lives on the worker thread with
// its test and logs on that test.
class EmissionTest : public QObject
{
    Q_OBJECT

public:
    // Measurement indexes in the order the colours are shown.
    enum Index { White = 0, Gray, Black, Red, Green, Blue, ColorCount };

    explicit EmissionTest(SingleTest* test);

    // The colour to show for a measurement index and the step's user and
    // developer texts. Throws CheckerException("unknown color %1") outside
    // 0..5.
    static QColor ColorFor(int index, QString& userText, QString& developerText);

    // X, Y, Z in that order; throws CheckerException("Invalid color size")
    // for any other number of values.
    void AddMeasurement(const std::vector<float>& xyz);
    void ClearMeasurements() { measurements.clear(); }
    int MeasurementCount() const { return int(measurements.size()); }

    // Logs "Emission" and the outcome on the test; true when every colour
    // but gray lies at least as near its own reference as any other.
    bool Evaluate();

private:
    using XYZ = std::vector<double>;

    // Why the measurements cannot be judged, or empty when they can.
    QString Unusable() const;
    void Fail(const QString& developerDetail);

    SingleTest* test;
    std::vector<XYZ> measurements;
};
