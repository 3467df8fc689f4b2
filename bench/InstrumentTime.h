#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace Kalvex {
namespace Bench {

// The time a simulated instrument spends on its work (a calibration, a
// measurement, a move, a page of memory written), on Kalvex::Clock. A real
// instrument stops working the moment its cable comes out and its library
// answers at once, so a spend ends early when the instrument is gone: the
// caller then answers as its library does for a disconnected instrument.
class InstrumentTime
{
public:
    // Whether the instrument can still work.
    using StillThere = std::function<bool()>;

    // Spends ms clock milliseconds unless stillThere() turns false first; it
    // is asked at the start, at the end and after every change on the
    // virtual bus or LookAgain(), never under a lock of this class. True
    // when the instrument stayed; spentMs: how long it worked.
    static bool Spend(qint64 ms, const StillThere& stillThere, qint64* spentMs = nullptr);

    // The instrument benchId is on the virtual bus as it is now: a replug
    // or a move onto or off a table since (a new enumeration) ends the
    // session, and so the work, even when it is back at once.
    static StillThere OnBus(const QString& benchId);

    // Something stillThere() looks at other than the bus changed (a
    // table's mains): every spend under way asks again. Any thread.
    static void LookAgain();
};

} // namespace Bench
} // namespace Kalvex
