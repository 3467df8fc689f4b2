#pragma once

#include "UloSingleTest.h"

#include <QMutex>

#include <boost/date_time/posix_time/ptime.hpp>

#include <array>
#include <vector>

class ProgressDialogUIHelper;

// The reflectance test: spot calibration and ten spot measurements on the
// white tile, the lamp and drift judgements over them, then the scan and
// dual-mode calibrations. A calibration may make the instrument restore its
// lamp conditions, which a progress dialog shows meanwhile.
class UloTestReflectance : public UloSingleTest
{
    Q_OBJECT

public:
    using Lab = std::array<float, 3>;

    // Spot measurements of the lamp test, each at least this long after
    // the calibration or the previous measurement.
    static constexpr int SpotMeasurements = 10;
    static constexpr qint64 MeasurementSpacingMs = 3000;

    explicit UloTestReflectance(TestSuite* suite);
    ~UloTestReflectance() override;

    bool CanRepeat() override { return false; }
    QString GetTip() override;
    void BuildSteps() override;
    void PrepareRun() override;
    void Cleanup() override;

    // What the lamp test judges of a block of spot measurements and the
    // instrument's integration times, in single precision.
    struct LampFigures
    {
        float minL = 0;
        float meanL = 0;
        float integrationTime = 0; // MIT
        // CIT with the allowance of the lamp's age: an ageing lamp needs
        // longer integration.
        float longestIntegrationTime = 0;

        // Each figure with its limit.
        std::vector<Measured> Measurements() const;
    };
    static LampFigures LampFiguresOf(const std::vector<Lab>& measurements, qint64 mit, qint64 cit, qint64 lot);
    static double AverageDeltaE(const std::vector<Lab>& measurements);

protected:
    UloTestReflectance(const QString& name, const QString& developerName, TestSuite* suite);

    bool SpotCalibration();
    bool SpotMeasurement(int number);
    bool LampTest();
    // The average colour difference of the block from its mean.
    bool DriftTest();
    bool ModeCalibration(const QString& mode);
    bool DualSpotTest();
    bool DualScanCalibration();

    std::vector<Lab> measurements;

private:
    class CalibrationGuard;

    void DeviceEvent(uint32_t event) override;
    void AppendCalibrationDetails();
    void CloseRestorationDialog();

    boost::posix_time::ptime lastTimeStamp;
    QMutex restorationMutex; //!< Guards progressDialog and restoring, set on the library's thread.
    ProgressDialogUIHelper* progressDialog = nullptr;
    bool restoring = false;
};
