#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <deque>
#include <map>
#include <tuple>

class QWidget;

namespace Kalvex {
namespace Bench {

// How the screen's pixels follow a change: a panel does not show a new
// colour at once, it goes over from the old one within ResponseMs of clock
// time. What a screen probe reports at a place is passed through here:
// a colour shown for less than that time reads as a mix of the old and
// the new one, in light (as a sensor adds it up), by the time it has stood.
//
// When the change happened is learnt from the program's paints: an
// application-wide event filter notes the clock time and the place of
// every paint of a window. What was there before is what the previous look
// at that place saw. A place looked at for the first time shows what it
// shows. GUI thread only.
class PanelResponse : public QObject
{
public:
    static constexpr qint64 ResponseMs = 100;

    static PanelResponse& Instance();

    // What the panel shows now at a global position of a window, where its
    // pixels are `drawn`.
    QColor Shown(const QWidget* window, const QPoint& global, const QColor& drawn);

    // The probe's own rendering of a window repaints it without changing
    // what the screen shows: paints meanwhile are no changes.
    class Rendering
    {
    public:
        Rendering();
        ~Rendering();
    };

    // Two colours mixed in light: `part` (0 to 1) of `to`, the rest of `from`.
    static QColor Mix(const QColor& from, const QColor& to, double part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelResponse();

    struct Paint
    {
        const QWidget* window;
        QRect area; // global
        qint64 ms;
    };
    struct Place
    {
        QColor from;
        QColor to;
        qint64 changedAt;
        qint64 seenAt;
    };
    // The earliest paint of the window over the position after `after`;
    // none when there is none or when the paints of then are forgotten.
    qint64 ChangeTime(const QWidget* window, const QPoint& global, qint64 after) const;
    static double Part(const Place& place, qint64 ms);

    std::deque<Paint> paints;
    qint64 forgottenUpTo;
    std::map<std::tuple<const QWidget*, int, int>, Place> places;
    int rendering = 0;
};

} // namespace Bench
} // namespace Kalvex
