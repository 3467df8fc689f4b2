#pragma once

// One run of the Tavio suite against the bench (see WholeRun), started for
// a simulated instrument by its bench id.

#include "StandInFixture.h"
#include "WholeRun.h"

namespace TavioTesting {

using Kalvex::Testing::RunTimeoutMs;

class SuiteRun : public Kalvex::Testing::WholeRun
{
public:
    void Start(const char* benchId, const char* slot = "StartTestTavio")
    {
        WholeRun::Start(slot, Path(benchId));
    }
};

} // namespace TavioTesting
