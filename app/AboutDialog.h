#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class QTimer;

// The About window: the splash picture with the version in its lower left
// corner and, in the middle, the version, legal notice and credits scrolling
// slowly upwards through a band where they fade in and out. A click closes it.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Where the lines stand and how they look, as painted.
    static constexpr int InitialScroll = 55;
    static constexpr int PauseMs = 3000;
    static constexpr int TickMs = 75;
    // Top of line i for the given scroll position.
    static int LineTop(int index, int lineHeight, int lineCount, int scrollCounter);
    // The colour of a line whose top is at y; invalid where it is not drawn.
    static QColor LineColor(int y);

    int ScrollCounter() const { return scrollCounter; }
    QStringList Lines() const { return lines; }
    const QTimer* Timer() const { return timer; }

protected:
    bool event(QEvent* event) override;

protected slots:
    virtual void onTimer();

private:
    void BuildContent();
    void Paint();

    int scrollCounter = InitialScroll;
    QTimer* timer;
    QStringList lines;
};
