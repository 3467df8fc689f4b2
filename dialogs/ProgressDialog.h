#pragma once

#include "TimedDialog.h"

#include <QString>

#include <memory>

namespace Ui {
class ProgressDialog;
}

// A message and a bar that fills over a known number of seconds, while the
// instrument works on its own. It asks nothing; a test drives it through
// ProgressDialogUIHelper.
class ProgressDialog : public TimedDialog
{
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

public slots:
    void SetMessage(QString xText);

private:
    std::unique_ptr<Ui::ProgressDialog> form;
};
