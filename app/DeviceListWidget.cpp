/*
 * Draws the device manager's instruments as a row of fixed-size tiles, each with a picture, a name
 * and a selection underlay for the chosen one. Every paint and mouse handler works on a fresh copy
 * of the manager's list. The choice is kept both as an index and as the instrument's USB path.
 * Choose sets the choice from clicks and the context menu, and paintEvent corrects the index
 * against the current list and emits currentIndexChanged when it moves. Tile pictures and the
 * selector image are loaded once per process, relative to the current folder.
 */
#include "DeviceListWidget.h"

#include "DeviceManager.h"
#include "InstrumentFamilies.h"

#include <QDir>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>

namespace {

// Tile pictures are read once per process; a missing file stays empty.
QPixmap TilePixmap(int deviceType)
{
    // Null pixmaps are cached too, so a type whose picture is missing or unreadable is not looked
    // up on disk again.
    static QHash<int, QPixmap> cache;
    auto found = cache.find(deviceType);
    if (found == cache.end()) {
        const QString name = DeviceListWidget::TilePicture(deviceType);
        found = cache.insert(deviceType, name.isEmpty() ? QPixmap()
                                                        : QPixmap(QDir::current().absoluteFilePath(name)));
    }
    return *found;
}

QPixmap SelectorPixmap()
{
    // Loaded on the first call from the then-current folder and kept for the rest of the process.
    static const QPixmap selector(QDir::current().absoluteFilePath("Images/DL_SelectorMask.png"));
    return selector;
}

} // namespace

DeviceListWidget::DeviceListWidget(DeviceManager* deviceManager, QWidget* parent)
    : QWidget(parent), deviceManager(deviceManager)
{
    setAttribute(Qt::WA_MouseTracking);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DeviceListWidget::customContextMenuRequested);
}

QString DeviceListWidget::TilePicture(int deviceType)
{
    return Kalvex::InstrumentFamilies::Device(deviceType).tilePicture;
}

QSize DeviceListWidget::sizeHint() const
{
    const int count = deviceManager->Devices().size();
    // With no devices the widget still asks for three tiles of width, which leaves room for the
    // "No device connected" text.
    return QSize((count > 0 ? count : 3) * itemWidth, itemHeight);
}

void DeviceListWidget::DeviceEvent()
{
    // adjustSize re-reads sizeHint, so the widget grows or shrinks to the new device count before
    // repainting.
    adjustSize();
    update();
}

void DeviceListWidget::SetEnableToolTip(bool xEnable)
{
    toolTipsEnabled = xEnable;
}

void DeviceListWidget::Choose(int index)
{
    currentIndex = index;
    const QList<DeviceEntry> list = deviceManager->Devices();
    // A click past the last tile stores an out-of-range index and clears the path. The next paint
    // then moves the choice to the last tile.
    chosenPath = index >= 0 && index < list.size() ? list.at(index).usbPath : QString();
    emit currentIndexChanged(currentIndex);
    update();
}

void DeviceListWidget::paintEvent(QPaintEvent* event)
{
    const QList<DeviceEntry> list = deviceManager->Devices();
    const int count = list.size();
    QPainter painter(this);

    // An empty list resets the index to -1 and signals it on every paint. chosenPath is left
    // alone, so the same instrument is chosen again when it reappears.
    if (count == 0) {
        currentIndex = -1;
        emit currentIndexChanged(-1);
        painter.setPen(Qt::gray);
        painter.drawText(10, painter.fontMetrics().height() / 2 + itemHeight / 2, tr("No device connected"));
        return;
    }

    // Only tiles touched by the dirty rectangle are drawn. For example, a rectangle from x 100 to
    // 250 with 96-pixel tiles gives tiles 1 to 2.
    const int first = event->rect().left() / itemWidth;
    int last = event->rect().right() / itemWidth;
    // last is clamped to the list here, and the loop condition also stops at count, which covers
    // the case where last is 0.
    if (last > 0 && last >= count)
        last = count - 1;
    // The choice stays with its instrument when the list is rebuilt (after
    // every run, in the order the instruments are found) or shrinks before
    // it. A removed instrument moves the choice to the last tile; a list that
    // had no choice gets its last tile chosen.
    int chosen = currentIndex;
    const auto remembered = std::find_if(list.cbegin(), list.cend(),
                                         [this](const DeviceEntry& entry) { return entry.usbPath == chosenPath; });
    if (!chosenPath.isEmpty() && remembered != list.cend())
        chosen = int(remembered - list.cbegin());
    else if (chosen >= count || chosen < 0)
        chosen = count - 1;
    // The signal and path update happen only when the correction changed the index. The path is
    // refreshed so that a fallback choice is also followed after the next rebuild.
    if (chosen != currentIndex) {
        currentIndex = chosen;
        chosenPath = list.at(chosen).usbPath;
        emit currentIndexChanged(currentIndex);
    }

    // Pictures are squeezed to an 86-pixel square, inset 5 pixels, without keeping their aspect
    // ratio.
    const int pictureSize = itemWidth - 10;
    for (int e = first; e <= last && e < count; ++e) {
        const QRect tile(e * itemWidth, 0, itemWidth, itemHeight);
        painter.setClipRect(tile);
        if (e == currentIndex)
            painter.drawPixmap(tile.topLeft(), SelectorPixmap());
        const QPixmap picture = TilePixmap(list.at(e).type);
        if (!picture.isNull())
            painter.drawPixmap(e * itemWidth + 5, 0,
                               picture.scaled(pictureSize, pictureSize, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation));
        painter.setPen(Qt::black);
        const QString& name = list.at(e).name;
        const int textWidth = painter.fontMetrics().horizontalAdvance(name);
        // The name is centred under the tile. A 40-pixel-wide name in tile 1 starts at 96 + 48 −
        // 20 = 124.
        painter.drawText(e * itemWidth + itemWidth / 2 - textWidth / 2, itemHeight - 8, name);
    }
}

void DeviceListWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A right press also chooses a tile, so the context menu that follows acts on the tile under
    // the pointer.
    Choose(int(event->position().x()) / itemWidth);
}

void DeviceListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    Choose(int(event->position().x()) / itemWidth);
    emit DoubleClick();
}

void DeviceListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!toolTipsEnabled)
        return;
    const QList<DeviceEntry> list = deviceManager->Devices();
    const int count = list.size();
    const QPoint pos = event->position().toPoint();
    // The row is one tile high: below the picture (y >= itemWidth) the
    // index runs past the list, so the name area shows no tool tip.
    const int index = pos.x() / itemWidth + count * (pos.y() / itemWidth);
    if (count > 0 && index >= 0 && index < count)
        QToolTip::showText(event->globalPosition().toPoint(),
                           QString("%1\n%2").arg(list.at(index).name, list.at(index).usbPath), this);
}

void DeviceListWidget::customContextMenuRequested(QPoint xPos)
{
    // The menu lists only the widget's enabled and visible actions, and no menu opens when there
    // are none. The tile is chosen even in that case.
    Choose(xPos.x() / itemWidth);
    QList<QAction*> enabled;
    for (QAction* action : actions()) {
        if (action->isEnabled() && action->isVisible())
            enabled.append(action);
    }
    if (enabled.isEmpty())
        return;
    QMenu::exec(enabled, mapToGlobal(xPos), nullptr, this);
}
