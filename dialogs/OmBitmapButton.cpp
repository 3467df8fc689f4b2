/*
 * Draws the button by setting the widget's background brush to one of four pixmaps loaded in the
 * constructor, switching between them on enable changes and mouse events. shown records the pixmap
 * in use. clicked is emitted only on a left-button release inside the widget while it is enabled.
 */
#include "OmBitmapButton.h"

#include "PictureCache.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>

OmBitmapButton::OmBitmapButton(QWidget* parent, const QString& objectName, const QString& pictureBaseName)
    : QWidget(parent)
{
    setObjectName(objectName);
    // An empty pictureBaseName falls back to the object name, so the pictures are named after the
    // object.
    const QString base = pictureBaseName.isEmpty() ? objectName : pictureBaseName;
    up = PictureCache::Picture(base + "Up.png");
    over = PictureCache::Picture(base + "Over.png");
    down = PictureCache::Picture(base + "Down.png");
    disabled = PictureCache::Picture(base + "Disabled.png");
    setAutoFillBackground(true);
    ShowRestingPicture();
}

void OmBitmapButton::ShowPicture(Picture picture)
{
    shown = picture;
    // Starts at up so the pointer is always set before the switch picks the actual pixmap.
    const QPixmap* pixmap = &up;
    switch (picture) {
    case Picture::Up: pixmap = &up; break;
    case Picture::Over: pixmap = &over; break;
    case Picture::Down: pixmap = &down; break;
    case Picture::Disabled: pixmap = &disabled; break;
    }
    QPalette p = palette();
    // The pixmap becomes the background brush, and setAutoFillBackground from the constructor
    // makes the widget fill itself with it.
    p.setBrush(QPalette::All, backgroundRole(), QBrush(*pixmap));
    setPalette(p);
}

void OmBitmapButton::ShowRestingPicture()
{
    if (!isEnabled())
        ShowPicture(Picture::Disabled);
    else
        ShowPicture(underMouse() ? Picture::Over : Picture::Up);
}

void OmBitmapButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        ShowRestingPicture();
    QWidget::changeEvent(event);
}

void OmBitmapButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled())
        ShowPicture(Picture::Over);
    QWidget::enterEvent(event);
}

void OmBitmapButton::leaveEvent(QEvent* event)
{
    if (isEnabled())
        ShowPicture(Picture::Up);
    QWidget::leaveEvent(event);
}

void OmBitmapButton::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton)
        ShowPicture(Picture::Down);
    QWidget::mousePressEvent(event);
}

void OmBitmapButton::mouseMoveEvent(QMouseEvent* event)
{
    if (isEnabled() && event->buttons() != Qt::NoButton)
        ShowPicture(rect().contains(event->position().toPoint()) ? Picture::Down : Picture::Up);
    QWidget::mouseMoveEvent(event);
}

void OmBitmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    ShowPicture(inside ? Picture::Over : Picture::Up);
    // The click fires on release, not on press, and only when the release is inside; this path
    // does not call the base handler.
    if (inside && event->button() == Qt::LeftButton)
        emit clicked();
}
