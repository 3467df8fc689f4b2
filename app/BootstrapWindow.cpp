/*
 * Builds a simple window with a status label, two progress bars, a read-only log view and Start,
 * Stop and Save buttons, all wired to a RunController and a Logger. Start clears the logger and
 * view and asks the controller for the "StartTestTavio" run. The controller's signals then feed
 * the bars, the label and the log. finished re-enables Start, and Save writes the logger's content
 * to a file the person picks.
 */
#include "BootstrapWindow.h"

#include "OmMessageBox.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QVBoxLayout>

BootstrapWindow::BootstrapWindow() : runs(this)
{
    setWindowTitle("Kalvex");
    status = new QLabel(tr("Press Start to test a Tavio."));
    overall = new QProgressBar;
    single = new QProgressBar;
    logView = new QTextEdit;
    logView->setReadOnly(true);
    startButton = new QPushButton(tr("Start"));
    stopButton = new QPushButton(tr("Stop"));
    saveButton = new QPushButton(tr("Save Log As..."));
    // Stop stays disabled until a run starts. StartTest and TestDone swap the enabled state of
    // Start and Stop.
    stopButton->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(overall);
    layout->addWidget(single);
    layout->addWidget(logView);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(startButton, &QPushButton::clicked, this, &BootstrapWindow::StartTest);
    // Stop does not pass through the window; it goes straight to the controller's abort request.
    connect(stopButton, &QPushButton::clicked, &runs, &RunController::RequestAbort);
    connect(saveButton, &QPushButton::clicked, this, &BootstrapWindow::SaveLogFile);
    connect(&runs, &RunController::progressOverallValue, overall, &QProgressBar::setValue);
    connect(&runs, &RunController::progressOverallMaximum, overall, &QProgressBar::setMaximum);
    connect(&runs, &RunController::progressSingleValue, single, &QProgressBar::setValue);
    connect(&runs, &RunController::progressSingleMaximum, single, &QProgressBar::setMaximum);
    connect(&runs, &RunController::singleStepName, status, &QLabel::setText);
    // A suite name both replaces the status text and is logged, with a newline added to both the
    // user text and the developer text.
    connect(&runs, &RunController::suiteName, this, [this](const QString& user, const QString& developer) {
        status->setText(user);
        Log(user + "\n", developer + "\n");
    });
    connect(&runs, &RunController::log, this, &BootstrapWindow::Log);
    // The title reaches only the logger, where SaveLogFile later reads it back to propose a file
    // name.
    connect(&runs, &RunController::logTitle, &logger, &Logger::SetTitle);
    connect(&runs, &RunController::finished, this, &BootstrapWindow::TestDone);
}

void BootstrapWindow::StartTest()
{
    logger.Reset();
    logView->clear();
    startButton->setEnabled(false);
    stopButton->setEnabled(true);
    runs.SetupTestThread("StartTestTavio", QString());
}

void BootstrapWindow::Log(const QString& xUser, const QString& xDeveloper)
{
    logger.Add(xUser, xDeveloper);
    // The whole user text is reset on every entry rather than appended. The cursor is then moved
    // to the end so the newest lines stay in view.
    logView->setPlainText(logger.UserText());
    logView->moveCursor(QTextCursor::End);
}

void BootstrapWindow::TestDone(Kalvex::TestExitStatus, QString xTestTitle)
{
    status->setText(xTestTitle);
    startButton->setEnabled(true);
    stopButton->setEnabled(false);
}

void BootstrapWindow::SaveLogFile()
{
    QSettings settings;
    // The proposal is built from the logger's title, the window title and today's date. It is
    // placed in the last used folder; with no saved folder, QDir of an empty path means the
    // current directory.
    const QString proposal = Logger::ProposedFileName(logger.Title(), windowTitle(), QDate::currentDate());
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save Log As..."), QDir(settings.value("savePath").toString()).filePath(proposal),
        tr("Log (*.log)"));
    // A cancelled dialog returns an empty name, and nothing is written or remembered.
    if (fileName.isEmpty())
        return;
    // The folder is stored under "savePath" before writing, so it is remembered even when the save
    // fails.
    settings.setValue("savePath", QFileInfo(fileName).absolutePath());
    QString error;
    // On failure the logger's error text is shown to the person in a modal message box.
    if (!logger.Save(fileName, &error)) {
        OmMessageBox box(this, tr("The report could not be saved"),
                         tr("Writing \"%1\" failed: %2").arg(fileName, error));
        box.exec();
    }
}
