#pragma once

#include <QWidget>

class DeviceManager;

// The connected instruments as one row of picture tiles with their names;
// the chosen tile is underlaid with a selection picture. Reads a copy of the
// device manager's list whenever it paints or handles the mouse.
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    DeviceListWidget(DeviceManager* deviceManager, QWidget* parent = nullptr);

    static constexpr int ItemWidth = 96;
    static constexpr int ItemHeight = 108;

    int CurrentIndex() const { return currentIndex; }
    bool ToolTipsEnabled() const { return toolTipsEnabled; }
    QSize sizeHint() const override;

    // The tile picture of a device type; empty for types without one.
    static QString TilePicture(int deviceType);

signals:
    // The chosen tile was set by the person or corrected after a change of
    // the list; also sent when the value stayed the same.
    void currentIndexChanged(int index);
    void DoubleClick();

public slots:
    void DeviceEvent();
    void SetEnableToolTip(bool xEnable);
    void customContextMenuRequested(QPoint xPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Choose(int index);

    DeviceManager* deviceManager;
    int itemWidth = ItemWidth;
    int itemHeight = ItemHeight;
    int currentIndex = -1;
    bool toolTipsEnabled = false;
    // The device path of the chosen instrument, kept while the list is empty.
    QString chosenPath;
};
