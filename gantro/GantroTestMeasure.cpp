/*
 * Three steps run in order on the mounted Tavio: a calibration and a spot measurement at the
 * calibration point, then a reflectance scan. Each library call goes through the base's Call, so a
 * Stop or a lost instrument ends the step, and each step returns what its disposer recorded.
 * Cleanup parks the carriage whatever happened.
 */
#include "GantroTestMeasure.h"

#include "GantroTable.h"
#include "UloLibrary.h"
#include "UloResultDisposer.h"

using Ombrix::DeviceDriver::Ulo::UloLibrary;

GantroTestMeasure::GantroTestMeasure(TestSuite* suite)
    : GantroMovingTest(tr("Gantro measure", "test suite name"), "Gantro measure", suite)
{
}

void GantroTestMeasure::BuildSteps()
{
    AddStep(&GantroTestMeasure::Calibration);
    AddStep(&GantroTestMeasure::SpotMeasurement);
    AddStep(&GantroTestMeasure::ScanMeasurement);
}

void GantroTestMeasure::Cleanup()
{
    Park();
}

bool GantroTestMeasure::Calibration()
{
    AppendLog(tr("Calibration test"), "Calibration test");
    UloLibrary& ulo = UloLibrary::Instance();
    UloResultDisposer disposer(this, true);
    if (SpotMode(disposer)) {
        // Calibrates CalibrationAttempts times and moves back to the tile before each one; the
        // first failed move or calibration ends the loop.
        for (int attempt = 0; attempt < CalibrationAttempts; ++attempt) {
            if (!MoveTo(disposer, Gantro::CalibrationX, Gantro::CalibrationY)
                || !Call(disposer, "ULO_Calibrate", [&] { return ulo.Calibrate(Handle()); }))
                break;
        }
    }
    return disposer.Ok();
}

bool GantroTestMeasure::SpotMeasurement()
{
    AppendLog(tr("Spot measurement test"), "Spot measurement test");
    UloResultDisposer disposer(this, true);
    if (SpotMode(disposer) && MoveTo(disposer, Gantro::CalibrationX, Gantro::CalibrationY))
        Call(disposer, "ULO_TriggerMeasurement", [this] { return UloLibrary::Instance().TriggerMeasurement(Handle()); });
    return disposer.Ok();
}

bool GantroTestMeasure::ScanMeasurement()
{
    AppendLog(tr("Scan measurement test"), "Scan measurement test");
    UloResultDisposer disposer(this, true);
    // MayGoOn is asked again at the end because the RecognitionKey option that follows is set
    // outside Call and its answer is not judged.
    if (!Call(disposer, "ULO_SetOption", [this] { return SetOption("MeasurementMode", "ReflectanceScan"); })
        || !MoveTo(disposer, Gantro::CalibrationX, Gantro::CalibrationY) || !MayGoOn(disposer))
        return disposer.Ok();
    // The scan crosses no chart: there is nothing to recognise.
    SetOption("RecognitionKey", "RecognitionDisabled");
    Call(disposer, "ULO_Scan", [this] { return UloLibrary::Instance().Scan(Handle(), 0.0f, 240.0f, -100.0f, 240.0f); });
    return disposer.Ok();
}

bool GantroTestMeasure::SpotMode(UloResultDisposer& disposer)
{
    return Call(disposer, "ULO_SetOption", [this] { return SetOption("MeasurementMode", "ReflectanceSpot"); });
}
