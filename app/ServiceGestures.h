#pragma once

#include <QObject>

// The hidden gestures on a label that reveal the service commands: a plain
// left click reveals the emergency restore and the white transfer;
// a right click with Ctrl and Alt held reveals the long-term lamp test and
// the device list's tool tips. Both clicks are consumed.
class ServiceGestures : public QObject
{
    Q_OBJECT

public:
    explicit ServiceGestures(QObject* watched);

signals:
    void serviceRevealed();
    void lampTestRevealed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
