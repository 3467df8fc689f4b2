/*
 * Tracks button strokes by number and keeps only the newest four. A stroke is held until End marks
 * it done, and stays unread until MarkRead covers its number.
 */
#include "TavioStrokes.h"

#include <algorithm>

namespace Kalvex {
namespace Bench {

bool TavioStrokes::Held() const
{
    return std::any_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return !s.done; });
}

quint64 TavioStrokes::Start(double distance, qint64 durationMs)
{
    const quint64 number = ++lastNumber;
    strokes.push_back(Stroke{number, distance, durationMs, false, false});
    // A fifth stroke pushes out the oldest one, whether it is held or not.
    if (strokes.size() > Kept)
        strokes.erase(strokes.begin());
    return number;
}

void TavioStrokes::End(quint64 number)
{
    for (Stroke& stroke : strokes) {
        if (stroke.number == number)
            stroke.done = true;
    }
}

TavioStrokes::Stroke* TavioStrokes::LatestUnread()
{
    // Searches newest first; the next Start invalidates the returned pointer.
    for (auto it = strokes.rbegin(); it != strokes.rend(); ++it) {
        if (!it->read)
            return &*it;
    }
    return nullptr;
}

void TavioStrokes::MarkRead(quint64 number)
{
    for (Stroke& older : strokes) {
        if (older.number <= number)
            older.read = true;
    }
}

} // namespace Bench
} // namespace Kalvex
