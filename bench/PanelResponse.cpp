/*
 * Simulates a display's slow response. An application-wide event filter records recent widget
 * paints with their clock time and global area. Shown, asked for a screen point, finds the paint
 * when the drawn colour there last changed and blends from what was visible then toward the new
 * colour over ResponseMs, mixing in linear light. Rendering objects, while any exist, stop paints
 * from being recorded.
 */
#include "PanelResponse.h"

#include "Clock.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kalvex {
namespace Bench {

namespace {

// This value means both "no change known" for a place and "nothing forgotten yet" for
// forgottenUpTo.
constexpr qint64 Never = std::numeric_limits<qint64>::min() / 2;
// Paints are remembered this long (clock) and at most this many.
constexpr qint64 PaintMemoryMs = 10000;
constexpr size_t MaxPaints = 4096;
// Places are not evicted one by one: at this count, the whole map is cleared.
constexpr size_t MaxPlaces = 64;

double Linear(int channel)
{
    const double c = channel / 255.0;
    // Converts an sRGB channel (0 to 255) to linear light; Encoded is its inverse.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Encoded(double linear)
{
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::lround(c * 255.0)), 0, 255);
}

} // namespace

PanelResponse& PanelResponse::Instance()
{
    static PanelResponse* panel = new PanelResponse; // lives with the application's event filter
    return *panel;
}

PanelResponse::PanelResponse() : forgottenUpTo(Never)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

PanelResponse::Rendering::Rendering()
{
    // The counter nests, so paints stay unrecorded until the last Rendering object is destroyed.
    ++Instance().rendering;
}

PanelResponse::Rendering::~Rendering()
{
    --Instance().rendering;
}

bool PanelResponse::eventFilter(QObject* watched, QEvent* event)
{
    // The filter records only widget paints outside rendering and never consumes the event.
    if (event->type() != QEvent::Paint || rendering > 0 || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    const qint64 now = Clock::Milliseconds();
    // The area is kept in global coordinates, keyed by top-level window, to match the point given
    // to Shown.
    paints.push_back({widget->window(), QRect(widget->mapToGlobal(area.topLeft()), area.size()), now});
    // Paints are appended in time order, so pruning from the front drops the oldest: those over
    // 10000 ms old, or any beyond 4096. forgottenUpTo keeps the newest time dropped.
    while (!paints.empty() && (paints.size() > MaxPaints || paints.front().ms < now - PaintMemoryMs)) {
        forgottenUpTo = std::max(forgottenUpTo, paints.front().ms);
        paints.pop_front();
    }
    return false;
}

qint64 PanelResponse::ChangeTime(const QWidget* window, const QPoint& global, qint64 after) const
{
    // Paints from before the memory's horizon may have been the change:
    // the place counts as settled then.
    if (after < forgottenUpTo)
        return Never;
    for (const Paint& paint : paints) {
        // Because paints are in time order, the first match is the earliest paint after the last
        // look.
        if (paint.ms > after && paint.window == window && paint.area.contains(global))
            return paint.ms;
    }
    return Never;
}

double PanelResponse::Part(const Place& place, qint64 ms)
{
    if (place.changedAt == Never)
        return 1.0;
    // With a change at 1000 ms and ResponseMs at 200, a look at 1050 ms gives 0.25, and any look
    // from 1200 ms on gives 1.
    return std::clamp(double(ms - place.changedAt) / double(ResponseMs), 0.0, 1.0);
}

QColor PanelResponse::Shown(const QWidget* window, const QPoint& global, const QColor& drawn)
{
    const qint64 now = Clock::Milliseconds();
    const auto key = std::make_tuple(window, global.x(), global.y());
    auto found = places.find(key);
    if (found == places.end()) {
        // Clearing the map makes every place start afresh, showing its drawn colour at once.
        if (places.size() >= MaxPlaces)
            places.clear();
        // On the first look at a place, its drawn colour is shown exactly, as settled.
        places.emplace(key, Place{drawn, drawn, Never, now});
        return drawn;
    }
    Place& place = found->second;
    if (drawn != place.to) {
        // The earliest paint since the last look is when the new colour
        // came; the panel then went over from whatever it showed then.
        const qint64 changedAt = ChangeTime(window, global, place.seenAt);
        // The new transition starts from the colour visible at the moment of the change; when no
        // paint explains the change, it jumps straight to the new colour.
        place.from = changedAt == Never ? drawn : Mix(place.from, place.to, Part(place, changedAt));
        place.to = drawn;
        place.changedAt = changedAt;
    }
    place.seenAt = now;
    return Mix(place.from, place.to, Part(place, now));
}

QColor PanelResponse::Mix(const QColor& from, const QColor& to, double part)
{
    // Returns early when the mix is complete or the colours are equal, which also keeps the
    // colour's original spec.
    if (part >= 1.0 || from == to)
        return to;
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    // Channels are blended in linear light and then re-encoded, so a half-way mix of black and
    // white is about 188, not 128.
    auto channel = [part](int x, int y) { return Encoded((1.0 - part) * Linear(x) + part * Linear(y)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace Bench
} // namespace Kalvex
