#pragma once

#include "RolvoSdk.h"

#include <QString>

#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedRolvo;
struct RolvoOutcome;

// The stand-in for the maker's chart reader library (libUlo_Rolvo.so),
// behind its C entry points: finds the bench's reader at a device path,
// keeps the calling thread's last error and answers the library's own
// options. The readers' behaviour is SimulatedRolvo's.
class RolvoStandIn
{
public:
    static RolvoStandIn& Instance();

    static constexpr int VersionMajor = 3;
    static constexpr int VersionMinor = 2;
    static constexpr int VersionRevision = 0;
    static constexpr int VersionBuild = 41;

    ROLVO_Result GetOption(const char* device, const char* key, char* buffer, uint32_t* size);
    ROLVO_Result SetOption(const char* device, const char* key, const char* value);
    ROLVO_Result IsChartInserted(const char* device, int32_t* inserted);
    ROLVO_Result MoveHome(const char* device);

private:
    RolvoStandIn() = default;

    // The reader at the path, present or not; null (and outcome set) for none.
    std::shared_ptr<SimulatedRolvo> Find(const char* device, RolvoOutcome& outcome);
    ROLVO_Result Finish(const char* call, const RolvoOutcome& outcome);
};

} // namespace Bench
} // namespace Kalvex
