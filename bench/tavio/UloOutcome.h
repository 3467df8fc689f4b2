#pragma once

#include "ombrix/UloSdk.h"

#include <QString>

namespace Kalvex {
namespace Bench {

// The answer to one library request: a result code and, on failure, the
// text that "LastErrorText" will give.
struct UloOutcome
{
    ULO_Result code = ULO_OK;
    QString text;

    bool Ok() const { return code == ULO_OK; }
    static UloOutcome Success() { return {}; }
    static UloOutcome Failure(ULO_Result code, const QString& text) { return {code, text}; }
};

} // namespace Bench
} // namespace Kalvex
