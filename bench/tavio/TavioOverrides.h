#pragma once

#include "TavioOptics.h"

#include <QString>

#include <algorithm>
#include <cstdint>

#include <map>
#include <optional>
#include <vector>

namespace Kalvex {
namespace Bench {

// What a test imposes on a Tavio (kept until cleared, not by a session
// reset) and what it records of the program for the test. A plain value;
// its Tavio guards it.
struct TavioOverrides
{
    struct Trigger
    {
        qint64 atMs = 0; // clock ms when the program asked for the measurement
        QString mode;    // the measurement mode then
    };

    std::map<QString, QString> options;
    std::optional<int32_t> rawLevel;
    std::vector<std::vector<int32_t>> rawReadings;
    size_t rawReadingIndex = 0;
    std::vector<Lab> reflectanceReadings;
    size_t reflectanceIndex = 0;
    std::optional<std::vector<float>> rulerPositions;
    std::optional<qint64> pressAfterWait;
    std::vector<Trigger> triggers;
    std::vector<qint64> waitStarts;

    void Clear() { *this = TavioOverrides(); }
    // The next of the raw readings set, round and round; nullopt for none.
    std::optional<std::vector<int32_t>> NextRawReading()
    {
        if (rawReadings.empty())
            return std::nullopt;
        return rawReadings[rawReadingIndex++ % rawReadings.size()];
    }
    // The next of the reflectance readings set, the last one repeating; nullopt for none.
    std::optional<Lab> NextReflectance()
    {
        if (reflectanceReadings.empty())
            return std::nullopt;
        return reflectanceReadings[std::min(reflectanceIndex++, reflectanceReadings.size() - 1)];
    }
};

} // namespace Bench
} // namespace Kalvex
