#pragma once

#include "Logger.h"
#include "RunController.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// A plain window that starts a Tavio run, shows its progress and log and
// saves the report; it stands in until the full main window exists.
class BootstrapWindow : public QWidget
{
    Q_OBJECT

public:
    BootstrapWindow();

private slots:
    void StartTest();
    void Log(const QString& xUser, const QString& xDeveloper);
    void TestDone(Kalvex::TestExitStatus xStatus, QString xTestTitle);
    void SaveLogFile();

private:
    Logger logger;
    RunController runs;
    QLabel* status;
    QProgressBar* overall;
    QProgressBar* single;
    QTextEdit* logView;
    QPushButton* startButton;
    QPushButton* stopButton;
    QPushButton* saveButton;
};
