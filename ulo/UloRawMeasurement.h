#pragma once

#include "ombrix/UloSdk.h"

#include <vector>

// Raw readings that bypass the colour pipeline (ULO_Private command 3).
namespace Ombrix::DeviceDriver::Ulo {

// The integration time of a sensor reading, in seconds.
constexpr float SensorIntegrationSeconds = 0.02f;

// 134 sensor samples at 20 ms integration. Throws CheckerException
// "LastErrorText - LastErrorNumber" when the library refuses.
std::vector<int32_t> ReadSensorSamples(ULO_Handle handle);

// Ruler positions in metres measured while the instrument slides;
// result is the library's code, positions cut to the count it returned.
ULO_Result ReadRulerPositions(ULO_Handle handle, float integrationTime, std::vector<float>& positions);

} // namespace Ombrix::DeviceDriver::Ulo
