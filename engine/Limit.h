#pragma once

#include <optional>

namespace Kalvex {

// The limit a check holds a measured value to: a low and/or a high end, each
// inclusive (the end itself passes) or strict. A value that is not a number
// never passes. A check states its limit once, as one of these, and judges
// and records the measurement with it (SingleTest::Judge).
struct Limit
{
    std::optional<double> low;
    std::optional<double> high;
    bool lowInclusive = true;
    bool highInclusive = true;

    static Limit Above(double end) { return {end, std::nullopt, false, true}; }
    static Limit AtLeast(double end) { return {end, std::nullopt, true, true}; }
    static Limit Below(double end) { return {std::nullopt, end, true, false}; }
    static Limit AtMost(double end) { return {std::nullopt, end, true, true}; }
    // Strictly between the ends.
    static Limit Between(double lowEnd, double highEnd) { return {lowEnd, highEnd, false, false}; }
    // From one end to the other, both included.
    static Limit Within(double lowEnd, double highEnd) { return {lowEnd, highEnd, true, true}; }

    bool Passes(double value) const
    {
        if (value != value)
            return false;
        if (low && (lowInclusive ? value < *low : value <= *low))
            return false;
        if (high && (highInclusive ? value > *high : value >= *high))
            return false;
        return true;
    }
};

} // namespace Kalvex
