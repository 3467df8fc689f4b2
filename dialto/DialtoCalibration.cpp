/*
 * Calibrates each single measurement mode the instrument lists, one step per mode, in the fixed
 * order reflectance, emission, ambient.
 */
#include "DialtoCalibration.h"

#include "DialtoLibrary.h"

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

namespace {
struct CalibrationStep
{
    const char* name;
    const char* mode;
};
// The names are only marked for translation; Calibrate translates them for the user log and keeps
// the English for the developer log.
const CalibrationStep kSteps[] = {
    {QT_TRANSLATE_NOOP("DialtoCalibration", "Reflectance calibration"), "SingleReflectance"},
    {QT_TRANSLATE_NOOP("DialtoCalibration", "Emission calibration"), "SingleEmission"},
    {QT_TRANSLATE_NOOP("DialtoCalibration", "Ambient calibration"), "SingleAmbientLight"},
};
} // namespace

DialtoCalibration::DialtoCalibration(TestSuite* suite)
    : DialtoSingleTest(tr("Calibration Test"), "Calibration Test", suite)
{
}

void DialtoCalibration::BuildSteps()
{
    const QString modes = Option("AvailableMeasurementModes");
    for (const CalibrationStep& step : kSteps) {
        // A substring test on the option text; a mode that is not listed gets no step, so an empty
        // list builds none.
        if (modes.contains(step.mode))
            AddStep([this, step] { return Calibrate(step.name, step.mode); });
    }
}

bool DialtoCalibration::Calibrate(const char* stepName, const char* mode)
{
    AppendLog(tr(stepName), stepName);
    if (SetOption("MeasurementMode", mode) != DIALTO_OK)
        return FailWithLastError();
    if (DialtoLibrary::Instance().Calibrate() != DIALTO_OK)
        return FailWithLastError();
    AppendResult(true);
    return true;
}
