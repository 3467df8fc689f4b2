/*
 * Fills a ULO_RawMeasurement block and passes it to the library's Private call with the
 * raw-measurement command, once for sensor samples and once for ruler positions. Both functions
 * size their output vector to a fixed capacity before handing its data pointer to the library. The
 * block's pointer fields refer to locals that live only for the duration of the call.
 */
#include "UloRawMeasurement.h"

#include "CheckerException.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

namespace Ombrix::DeviceDriver::Ulo {

namespace {
constexpr uint32_t kSampleCapacity = 134;
constexpr uint32_t kPositionCapacity = 3000;
constexpr int32_t kSensorKind = 1;
constexpr int32_t kRulerKind = 10;
} // namespace

std::vector<int32_t> ReadSensorSamples(ULO_Handle handle)
{
    int32_t kind = kSensorKind;
    uint32_t count = 0;
    std::vector<int32_t> samples(kSampleCapacity, 0);
    ULO_RawMeasurement block{};
    // size tells the library the struct's byte size, and value-initialising the block leaves every
    // field not set here at zero.
    block.size = sizeof(block);
    block.integrationTime = SensorIntegrationSeconds;
    block.kind = &kind;
    block.sampleCapacity = kSampleCapacity;
    block.samples = samples.data();
    block.sampleCount = &count;
    if (UloLibrary::Instance().Private(handle, ULO_PRIVATE_RAW_MEASUREMENT, &block) != ULO_OK)
        throw CheckerException(LastErrorDetail());
    // Returned at its full 134 entries whatever count the library wrote.
    return samples;
}

ULO_Result ReadRulerPositions(ULO_Handle handle, float integrationTime, std::vector<float>& positions)
{
    int32_t kind = kRulerKind;
    uint32_t count = 0;
    // assign resizes and zeroes the vector, so the library gets 3000 writable floats before the
    // count trims them.
    positions.assign(kPositionCapacity, 0.0f);
    ULO_RawMeasurement block{};
    block.size = sizeof(block);
    block.integrationTime = integrationTime;
    block.flags[1] = 1;
    block.flags[3] = 1;
    block.flag = 1;
    block.kind = &kind;
    block.positionCapacity = kPositionCapacity;
    block.positions = positions.data();
    block.positionCount = &count;
    const ULO_Result code = UloLibrary::Instance().Private(handle, ULO_PRIVATE_RAW_MEASUREMENT, &block);
    // A library that reports more than fits must not make us read past the buffer.
    positions.resize(qMin<uint32_t>(count, kPositionCapacity));
    return code;
}

} // namespace Ombrix::DeviceDriver::Ulo
