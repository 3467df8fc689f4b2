#pragma once

#include "TimedProgress.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ProgressDialog;
}
class QTimerEvent;

// A message and a bar that fills over a known number of seconds, while the
// instrument works on its own. It asks nothing; a test drives it through
// ProgressDialogUIHelper.
class ProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

public slots:
    void SetWindowTitle(QString xTitle);
    void SetMessage(QString xText);
    void SetProgressMaxValue(int xMax);
    int GetProgressMaxValue();
    void StartProgressTimer();
    void StopProgressTimer();
    void timerEvent(QTimerEvent* xEvent) override;

private:
    std::unique_ptr<Ui::ProgressDialog> form;
    TimedProgress progress;
};
