#pragma once

// One run of the Tavio suite against the bench (see WholeRun), started for
// a simulated instrument by its bench id.

#include "StandInFixture.h"
#include "TestThread.h"
#include "WholeRun.h"

namespace TavioTesting {

using Kalvex::Testing::RunTimeoutMs;

class SuiteRun : public Kalvex::Testing::WholeRun
{
public:
    void Start(const char* benchId, Kalvex::RunStart start = &TestThread::StartTestTavio)
    {
        WholeRun::Start(std::move(start), Path(benchId));
    }
};

} // namespace TavioTesting
