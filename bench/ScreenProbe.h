#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace Kalvex {
namespace Bench {

// What a simulated instrument hanging on the screen sees. The bench runs in
// the program's process, so it looks at the program's own windows: the
// top-level window under a screen position is rendered (QWidget::grab, which
// works on every platform, offscreen included) and the pixels under the
// instrument's aperture are averaged. Every instrument that measures a
// screen (Tavio, Dialto, Lumeno) uses it.
//
// Widgets live on the GUI thread: the calls below run there, and from any
// other thread they hop over and wait (a bounded time) for the answer.
// Hangs an instrument on the screen with its aperture at global, under its
// instrument's lock: false when it hangs there already, so that nothing
// changed.
template <typename Placement>
bool HangAt(Placement& placement, QPoint& aperture, const QPoint& global)
{
    if (placement == Placement::Screen && aperture == global)
        return false;
    placement = Placement::Screen;
    aperture = global;
    return true;
}

class ScreenProbe
{
public:
    // The aperture's diameter in screen pixels (about 8 mm on a usual monitor).
    static constexpr int ApertureDiameter = 24;
    // The screen's light: sRGB primaries, D65 white.
    static constexpr double WhiteLuminance = 120.0; // cd/m²
    static constexpr double BlackLuminance = 0.25;  // cd/m², the glow of its black

    enum class Source {
        Program, // a window of the program lies under the aperture
        Desktop, // the screen shows no window of the program there
        Nowhere, // not on any screen at all (no display, or off its edges)
    };

    struct View
    {
        Source source = Source::Nowhere;
        QColor colour; // what the screen shows there; black when Nowhere
        QString window; // the window's title, for logs
    };

    // The colour a desktop without the program's windows shows.
    static QColor DesktopColour();

    // What lies under an aperture centred at a global screen position.
    static View Look(const QPoint& global, int aperture = ApertureDiameter);

    // The centre, in global coordinates, of a measurement target that the
    // program shows: a picture named in pictures (file names below
    // "Images/", as the program loads them) in a visible window, the front
    // (modal) one first. A person looks for that picture on the screen.
    static std::optional<QPoint> FindTarget(const QStringList& pictures);
    // GUI thread: the shown picture (a label naming it in its "picture"
    // property) that covers a global point, and its name; null for none.
    static QLabel* PictureAt(const QPoint& global, QString* name);

    // Where a person hangs an instrument told to put it on the screen: on the
    // target the program shows, else in the middle of the program's front
    // window, else in the middle of the screen.
    static QPoint WhereToHang(const QStringList& pictures);
    // The program's emission measurement target: where a person hangs a
    // Tavio or a Lumeno told to put it on the screen.
    static const QStringList& EmissionTargets();

    // The light (XYZ, cd/m²) a screen emits while it shows colour.
    static std::array<double, 3> Emission(const QColor& colour);

    // Runs action on the GUI thread without waiting for it (at once when
    // called there, or when there is no GUI application).
    static void OnGuiThread(std::function<void()> action);
};

} // namespace Bench
} // namespace Kalvex
