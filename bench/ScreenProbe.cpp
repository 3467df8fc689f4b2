#include "ScreenProbe.h"

#include "BenchLog.h"
#include "PanelResponse.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSemaphore>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kalvex {
namespace Bench {

namespace {

// How long a look from another thread waits for the GUI thread. The GUI
// thread never waits for the bench, so this only guards against a test that
// blocks its own event loop; real time, since it measures the GUI thread's
// responsiveness, not the instrument's work.
constexpr int GuiAnswerMs = 5000;

QApplication* GuiApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Runs work on the GUI thread and returns its answer; fallback without a GUI
// or when the GUI thread does not answer in time.
template <class T>
T AskGuiThread(std::function<T()> work, T fallback, const char* what)
{
    QApplication* application = GuiApplication();
    if (!application)
        return fallback;
    if (QThread::currentThread() == application->thread())
        return work();
    struct Answer
    {
        QSemaphore ready;
        T value;
    };
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(application, [answer, work] {
        answer->value = work();
        answer->ready.release();
    }, Qt::QueuedConnection);
    if (!answer->ready.tryAcquire(1, GuiAnswerMs)) {
        qCWarning(lcBench) << "screen probe:" << what << "got no answer from the GUI thread";
        return fallback;
    }
    return answer->value;
}

bool Shows(const QWidget* window)
{
    return window && window->isWindow() && window->isVisible() && !window->isMinimized()
           && window->windowType() != Qt::Desktop && window->windowType() != Qt::ToolTip;
}

// The program's windows, the front one first: a modal dialog, the active
// window, then the others, newest first.
QList<QWidget*> WindowsFrontFirst()
{
    QList<QWidget*> windows;
    auto add = [&windows](QWidget* window) {
        if (Shows(window) && !windows.contains(window))
            windows << window;
    };
    add(QApplication::activeModalWidget());
    add(QApplication::activeWindow());
    const QWidgetList all = QApplication::topLevelWidgets();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        add(*it);
    return windows;
}

QWidget* WindowAt(const QPoint& global)
{
    const QList<QWidget*> windows = WindowsFrontFirst();
    // A modal dialog lies above everything else of the program.
    if (!windows.isEmpty() && windows.front()->isModal() && windows.front()->geometry().contains(global))
        return windows.front();
    if (QWidget* at = QApplication::topLevelAt(global); Shows(at) && at->geometry().contains(global))
        return at;
    for (QWidget* window : windows) {
        if (window->geometry().contains(global))
            return window;
    }
    return nullptr;
}

QColor Average(const QImage& shot)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    double sum[3] = {0, 0, 0};
    const qint64 count = qint64(image.width()) * image.height();
    if (count == 0)
        return QColor();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            sum[0] += qRed(line[x]);
            sum[1] += qGreen(line[x]);
            sum[2] += qBlue(line[x]);
        }
    }
    return QColor(int(std::lround(sum[0] / count)), int(std::lround(sum[1] / count)),
                  int(std::lround(sum[2] / count)));
}

ScreenProbe::View LookOnGuiThread(const QPoint& global, int aperture)
{
    ScreenProbe::View view;
    if (QWidget* window = WindowAt(global)) {
        const int radius = qMax(0, aperture / 2);
        const QPoint local = window->mapFromGlobal(global);
        const QRect area = QRect(local - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)) & window->rect();
        QColor seen;
        {
            const PanelResponse::Rendering rendering;
            seen = Average(window->grab(area).toImage());
        }
        if (seen.isValid()) {
            view.source = ScreenProbe::Source::Program;
            view.colour = PanelResponse::Instance().Shown(window, global, seen);
            view.window = window->windowTitle();
            return view;
        }
    }
    if (QGuiApplication::screenAt(global)) {
        view.source = ScreenProbe::Source::Desktop;
        view.colour = ScreenProbe::DesktopColour();
        return view;
    }
    view.colour = Qt::black;
    return view;
}

// What identifies a picture on the screen: its size and a hash of its
// pixels. Kept instead of the decoded pictures, which held about 2 MB for as
// long as the bench ran.
struct Fingerprint
{
    QSize size;
    size_t pixels = 0;

    bool operator==(const Fingerprint& other) const { return size == other.size && pixels == other.pixels; }
};

// In one format, so a pixmap shows the same bytes as the file decodes to.
Fingerprint FingerprintOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    return {image.size(), qHashBits(image.constBits(), size_t(image.sizeInBytes()))};
}

// The pictures a person is looking for, as the program loads them.
const Fingerprint& TargetPicture(const QString& name)
{
    static QHash<QString, Fingerprint> pictures; // GUI thread only
    const QString path = QDir::current().absoluteFilePath("Images/" + name);
    auto found = pictures.find(path);
    if (found == pictures.end()) {
        const QImage picture(path);
        found = pictures.insert(path, picture.isNull() ? Fingerprint{} : FingerprintOf(picture));
    }
    return *found;
}

std::optional<QPoint> FindTargetOnGuiThread(const QStringList& names)
{
    QList<Fingerprint> targets;
    for (const QString& name : names) {
        if (const Fingerprint& picture = TargetPicture(name); !picture.size.isEmpty())
            targets << picture;
    }
    if (targets.isEmpty())
        return std::nullopt;
    for (QWidget* window : WindowsFrontFirst()) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            const QPixmap shown = label->pixmap();
            // Sizes first: converting every picture on show (the window's
            // and the dialogs' backgrounds) held the GUI thread for tens of ms.
            if (shown.isNull() || std::none_of(targets.begin(), targets.end(), [&shown](const Fingerprint& target) {
                    return target.size == shown.size();
                }))
                continue;
            if (!targets.contains(FingerprintOf(shown.toImage())))
                continue;
            const QRect drawn =
                QStyle::alignedRect(label->layoutDirection(), label->alignment(), shown.size(), label->contentsRect());
            return label->mapToGlobal(drawn.center());
        }
    }
    return std::nullopt;
}

} // namespace

QColor ScreenProbe::DesktopColour()
{
    // A plain dark blue-grey background, as most desktops have.
    return QColor(46, 62, 84);
}

ScreenProbe::View ScreenProbe::Look(const QPoint& global, int aperture)
{
    View nothing;
    nothing.colour = Qt::black;
    return AskGuiThread<View>([global, aperture] { return LookOnGuiThread(global, aperture); }, nothing,
                              "a look at the screen");
}

std::optional<QPoint> ScreenProbe::FindTarget(const QStringList& pictures)
{
    return AskGuiThread<std::optional<QPoint>>([pictures] { return FindTargetOnGuiThread(pictures); }, std::nullopt,
                                               "the search for a target");
}

QLabel* ScreenProbe::PictureAt(const QPoint& global, QString* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            const QString picture = label->property("picture").toString();
            if (picture.isEmpty() || !label->isVisible())
                continue;
            if (QRect(label->mapToGlobal(QPoint(0, 0)), label->size()).contains(global)) {
                if (name)
                    *name = picture;
                return label;
            }
        }
    }
    return nullptr;
}

const QStringList& ScreenProbe::EmissionTargets()
{
    static const QStringList targets{QStringLiteral("TavioEmissionMeasureTarget.png")};
    return targets;
}

QPoint ScreenProbe::WhereToHang(const QStringList& pictures)
{
    return AskGuiThread<QPoint>([pictures] {
        if (const auto target = FindTargetOnGuiThread(pictures))
            return *target;
        if (const QList<QWidget*> windows = WindowsFrontFirst(); !windows.isEmpty())
            return windows.front()->geometry().center();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->geometry().center();
        return QPoint();
    }, QPoint(), "the search for a place on the screen");
}

std::array<double, 3> ScreenProbe::Emission(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(rgb.red());
    const double g = linear(rgb.green());
    const double b = linear(rgb.blue());
    // sRGB primaries, D65 white; the black level glows with the white's colour.
    const double glow = BlackLuminance / 100.0;
    return {(0.4124 * r + 0.3576 * g + 0.1805 * b) * WhiteLuminance + 95.047 * glow,
            (0.2126 * r + 0.7152 * g + 0.0722 * b) * WhiteLuminance + 100.0 * glow,
            (0.0193 * r + 0.1192 * g + 0.9505 * b) * WhiteLuminance + 108.883 * glow};
}

void ScreenProbe::OnGuiThread(std::function<void()> action)
{
    QApplication* application = GuiApplication();
    if (!application || QThread::currentThread() == application->thread()) {
        action();
        return;
    }
    QMetaObject::invokeMethod(application, std::move(action), Qt::QueuedConnection);
}

} // namespace Bench
} // namespace Kalvex
