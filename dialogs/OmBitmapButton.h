#pragma once

#include <QPixmap>
#include <QWidget>

// A push button drawn entirely from four pictures: Images/<base>Up.png,
// ...Over.png, ...Down.png and ...Disabled.png. Its owner sets its geometry.
class OmBitmapButton : public QWidget
{
    Q_OBJECT

public:
    OmBitmapButton(QWidget* parent, const QString& objectName, const QString& pictureBaseName = QString());

    enum class Picture { Up, Over, Down, Disabled };
    Picture Shown() const { return shown; }

signals:
    void clicked();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowPicture(Picture picture);
    void ShowRestingPicture();

    QPixmap up;
    QPixmap over;
    QPixmap down;
    QPixmap disabled;
    Picture shown = Picture::Up;
};
