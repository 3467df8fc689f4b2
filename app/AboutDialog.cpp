/*
 * Shows the About window with its picture as background and a block of text lines scrolling
 * upwards through a band between y 280 and 350. Each Show event rebuilds the lines and sizes the
 * window, resets the scroll position and starts the timer as a single-shot pause. The timer's
 * first firing switches it to a repeating tick, and every tick advances scrollCounter and asks for
 * a repaint. Paint places each line with LineTop and colours it with LineColor, skipping lines
 * whose colour is invalid. A mouse press closes the window and the timer stops when it hides or
 * closes.
 */
#include "AboutDialog.h"

#include "PictureCache.h"
#include "Version.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cmath>

namespace {
// The band the lines scroll through: they appear at its bottom, are black
// in its middle and fade out at its top.
constexpr int kBandTop = 280;
constexpr int kBlackTop = 300;
constexpr int kBlackBottom = 330;
constexpr int kBandBottom = 350;
const QColor kFaded(112, 121, 134);
} // namespace

AboutDialog::AboutDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("AboutDialog");
    setWindowTitle(tr("About %1", "where %1 could be 'Kalvex'").arg("Kalvex"));
    setModal(true);
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AboutDialog::onTimer);
}

int AboutDialog::LineTop(int index, int lineHeight, int lineCount, int scrollCounter)
{
    // One cycle is the block's height plus 70 pixels. For example, with lineHeight 15 and 9 lines,
    // 15 × 1.1 × 9 = 148.5 truncates to 148, so the cycle is 218. fmod then brings the block back
    // to the band's bottom every 218 ticks. At tick 217 base is 133 and the last line's top is
    // trunc(8 × 16.5 + 133) = 265, above the band, so the band stays empty briefly before the
    // block restarts.
    const double cycle = std::trunc(lineHeight * 1.1 * lineCount) + 70;
    const double base = kBandBottom - std::fmod(scrollCounter, cycle);
    return int(std::trunc(index * lineHeight * 1.1 + base));
}

QColor AboutDialog::LineColor(int y)
{
    // An invalid colour is the signal Paint uses to skip a line, so lines outside the band cost
    // only this check.
    if (y < kBandTop || y > kBandBottom)
        return QColor();
    if (y >= kBlackTop && y <= kBlackBottom)
        return Qt::black;
    // Above the black part the colour runs from kFaded at y 280 to black at y 300. At y 290, l is
    // 0.5, which gives (56, 60, 67).
    if (y < kBlackTop) {
        const double l = (kBlackTop - y) / 20.0;
        return QColor(int(l * kFaded.red()), int(l * kFaded.green()), int(l * kFaded.blue()));
    }
    // Below the black part the mirror ramp applies: y 330 gives l = 1 and black, y 350 gives l = 0
    // and kFaded, and y 340 gives half of kFaded.
    const double l = (kBandBottom - y) / 20.0;
    return QColor(int(kFaded.red() - l * kFaded.red()), int(kFaded.green() - l * kFaded.green()),
                  int(kFaded.blue() - l * kFaded.blue()));
}

bool AboutDialog::event(QEvent* event)
{
    switch (event->type()) {
    // Content is rebuilt on every showing, so each opening starts from InitialScroll again. The
    // first start is a single-shot pause of PauseMs before any scrolling.
    case QEvent::Show:
        BuildContent();
        timer->setSingleShot(true);
        timer->start(PauseMs);
        break;
    case QEvent::Paint:
        Paint();
        break;
    case QEvent::Hide:
    case QEvent::Close:
        timer->stop();
        break;
    case QEvent::MouseButtonPress:
        close();
        break;
    default:
        break;
    }
    // The event is still passed to QDialog after the custom handling, so default show, paint and
    // close processing keeps working.
    event->accept();
    return QDialog::event(event);
}

void AboutDialog::onTimer()
{
    // Being single-shot marks the firing that ends the initial pause. From here on the timer
    // repeats every TickMs, and this branch is not taken again until the next Show.
    if (timer->isSingleShot()) {
        timer->setSingleShot(false);
        timer->start(TickMs);
    }
    ++scrollCounter;
    update();
}

void AboutDialog::BuildContent()
{
    ensurePolished();
    scrollCounter = InitialScroll;
    lines.clear();
    lines << tr("Version %1", "%1 application version").arg(Kalvex::ApplicationVersion())
          << tr("Copyright © 2009-2026 Ombrix")
          << tr("All rights reserved.")
          << QString() << QString()
          << tr("Made by")
          << tr("Mara Lindqvist, instrument tests")
          << tr("Tomasz Brandt, application and devices")
          << tr("Ines Okafor, pictures and help");

    const QPixmap picture = PictureCache::Picture("About.png");
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::Window, QBrush(picture));
    setPalette(p);
    // A missing picture must not leave a window too small to click.
    const QSize size = picture.isNull() ? QSize(520, 400) : picture.size();
    setFixedSize(size);
}

void AboutDialog::Paint()
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(18, 0), QPoint(width() - 36, height() - 24)), Qt::AlignLeft | Qt::AlignBottom,
                     Kalvex::ApplicationVersion());

    const int count = lines.size();
    if (count == 0)
        return;
    const int lineHeight = painter.fontMetrics().height();
    const int cx = width() / 2;
    for (int i = 0; i < count; ++i) {
        const int y = LineTop(i, lineHeight, count, scrollCounter);
        const QColor color = LineColor(y);
        if (!color.isValid())
            continue;
        painter.setPen(color);
        const QRect bounds = painter.boundingRect(QRect(cx, y, 0, 0), Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
        painter.drawText(bounds, Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
    }
}
