#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Kalvex {
namespace Bench {

// The measurement button as a person works it: every press, and every slide
// along the ruler with the button held, is one stroke. The instrument keeps
// its last few, and the positions of the last one until they are read. A
// plain value; its Tavio guards it.
class TavioStrokes
{
public:
    struct Stroke
    {
        quint64 number = 0;
        double distance = 0; // metres
        qint64 durationMs = 0;
        bool done = false;
        bool read = false;
    };

    // The button is held: a stroke is under way.
    bool Held() const
    {
        return std::any_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return !s.done; });
    }
    // A new stroke, held until End; its number.
    quint64 Start(double distance, qint64 durationMs)
    {
        strokes.push_back(Stroke{++lastNumber, distance, durationMs, false, false});
        if (strokes.size() > Kept)
            strokes.erase(strokes.begin());
        return lastNumber;
    }
    void End(quint64 number)
    {
        for (Stroke& stroke : strokes)
            stroke.done = stroke.done || stroke.number == number;
    }
    // The latest stroke whose positions were not read yet; null for none.
    Stroke* LatestUnread()
    {
        const auto unread = std::find_if(strokes.rbegin(), strokes.rend(), [](const Stroke& s) { return !s.read; });
        return unread == strokes.rend() ? nullptr : &*unread;
    }
    // Reading a stroke's positions drops it and every older one.
    void MarkRead(quint64 number)
    {
        for (Stroke& older : strokes)
            older.read = older.read || older.number <= number;
    }
    // The cable came out: a slide under way is lost.
    void Clear() { strokes.clear(); }

private:
    static constexpr size_t Kept = 4;

    std::vector<Stroke> strokes; // the last few
    quint64 lastNumber = 0;
};

} // namespace Bench
} // namespace Kalvex
