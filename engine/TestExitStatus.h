#pragma once

#include <QMetaType>

namespace Kalvex {

// How a run of a test suite ended; travels to the GUI in a queued signal.
enum TestExitStatus {
    Passed = 0,
    Failed = 1,
    Aborted = 2,
};

} // namespace Kalvex

Q_DECLARE_METATYPE(Kalvex::TestExitStatus)
