#include "ProgressDialog.h"

#include "ui_ProgressDialog.h"

#include <QTimerEvent>

namespace {
Ui::ProgressDialog* BuildForm(QDialog* dialog)
{
    auto* form = new Ui::ProgressDialog;
    form->setupUi(dialog);
    return form;
}
} // namespace

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent), form(BuildForm(this)), progress(this, form->progressBar)
{
    // A title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Sheet | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::SetWindowTitle(QString xTitle)
{
    setWindowTitle(xTitle);
}

void ProgressDialog::SetMessage(QString xText)
{
    form->message->setText(xText);
}

void ProgressDialog::SetProgressMaxValue(int xMax)
{
    progress.SetMaxValue(xMax);
}

int ProgressDialog::GetProgressMaxValue()
{
    return progress.MaxValue();
}

void ProgressDialog::StartProgressTimer()
{
    progress.Start();
}

void ProgressDialog::StopProgressTimer()
{
    progress.Stop();
}

void ProgressDialog::timerEvent(QTimerEvent* xEvent)
{
    if (!progress.Tick(xEvent->timerId()))
        QDialog::timerEvent(xEvent);
}
