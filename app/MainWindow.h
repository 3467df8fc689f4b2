#pragma once

#include "DeviceManager.h"
#include "Logger.h"
#include "RecordSender.h"
#include "RunController.h"
#include "TestExitStatus.h"
#include "UpdateCheck.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class DeviceListWidget;
class HistoryWindow;
class OmBitmapButton;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QTextEdit;
class QTimer;
class QTranslator;

// The program's only top-level window: a background picture with the device
// list, the Start, Help and Support buttons, the result, status and progress
// of a run and its log. It owns the device manager, the report (Logger) and
// the run set-up (RunController), and the menus File, Service (revealed by
// gestures on the status label), Language and Help.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The stop request that dialogs post to their parent window.
    static constexpr int StopRequestEvent = 1005; // QEvent::User + 5

    bool IsRunning() const { return running; }
    DeviceManager* Manager() const { return deviceManager; }
    const Logger& Report() const { return logger; }
    // Writes the report to fileName without asking anything, and the record
    // of the latest run beside it (RecordFileName); a saved report's folder
    // becomes the one the next save proposes. False when the report could not
    // be written; error says why the report, or else its record, could not be
    // written, and stays empty when both were.
    bool SaveReport(const QString& fileName, QString* error);
    // The run set-up, whose signals tools and tests may follow.
    RunController& Runs() { return runs; }
    // The record of the latest finished run, its report included; an empty
    // record (no uid) before the first run ends.
    const Kalvex::History::RunRecord& LastRecord() const { return lastRecord; }
    // The history store every finished run's record is sent to, and the
    // History window reads: KALVEX_HISTORY, else the setting "historyStore",
    // else the user's own SQLite file. Fixed when the window is made.
    QString HistoryLocation() const { return historyLocation; }
    Kalvex::History::RecordSender& HistorySender() { return *historySender; }

    // Something threw past its handler into the event loop, so the
    // program's state can no longer be trusted: the run is stopped and the
    // window closes once it has ended, offering to save the report first.
    void UnexpectedError(const QString& what);

    // Starts a run with xStart (`&TestThread::StartTestTavio`, a family's
    // registered start) for the instrument at xPath; ignored while running.
    void SetupTestThread(Kalvex::RunStart xStart, QString xPath);

    // Starts decoding the pictures that no family claims (the window's, the
    // device list's, the dialogs' frames) in the background.
    static void PreloadSharedPictures();

signals:
    void Abort();
    // A run has ended and its record is complete (LastRecord()).
    void runRecorded(Kalvex::History::RunRecord xRecord);

public slots:
    void StartTest();
    void StartTest(int xDeviceType, QString xPath);
    void StopTest();
    void EmergencyRestore();
    void EmergencyRestore(int xDeviceType, QString xPath);
    void StartGantroWhiteTransfer();
    void StartTavioLongTermLampTest();
    void SaveLogFile();
    void SaveLogFile(const QString& fileName);
    void DeviceEvent();
    void DeviceIndexChanged(int xIndex);
    void OpenSupport();
    void OpenHelp();
    void OpenUpdate();
    void setSuiteName(QString xUser, QString xDeveloper);
    void Log(QString xUser, QString xDeveloper);
    void TestDone(Kalvex::TestExitStatus xStatus, QString xTestTitle);
    void KeepRecord(Kalvex::History::RunRecord xRecord);
    // Shows the one History window, raised; with a serial number, that
    // instrument's runs and the trend of measurement (else its first).
    HistoryWindow* OpenHistory(const QString& serial = QString(), const QString& measurement = QString());
    // The History window for the instrument of the chosen tile.
    void OpenHistoryOfChosen();

protected slots:
    virtual void Exit();
    virtual void About();
    virtual void LanguageChangeMenuItem_triggered(const QString& language);

public:
    // Sets every text of the window in the current language and shows the
    // welcome state.
    Q_INVOKABLE void LanguageChange();
    Q_INVOKABLE void Autovane(bool notify);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AcceptClose(QCloseEvent* event);
    void CreateActions();
    void CreateMenus();
    void CreateLanguageMenu();
    void CreateLayout();
    void ConnectRuns();
    void PreloadFamilyPictures(const Kalvex::FamilyModule& family);
    void FitToMenuBar();
    void ResetProgress();
    // Brings the log view up to the logger's user text and the progress
    // bars up to the run's last values. A run's texts and values arrive far
    // faster than anyone reads; the window follows once per frame.
    void ShowFrame();
    void QueueBarChange(QProgressBar* bar, bool maximum, int value);
    void ShowWelcome(bool withText);
    void SetRunningCommands(bool isRunning);
    void RevealService();
    void RevealLampTest();
    // The entry chosen in the device list, if the index names one.
    std::optional<DeviceEntry> CurrentEntry() const;
    void OpenPage(const QString& path);
    QString WelcomeText() const;

    QLabel* background = nullptr;
    QLabel* resultPicture = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* singleLabel = nullptr;
    QLabel* overallLabel = nullptr;
    QScrollArea* deviceArea = nullptr;
    DeviceListWidget* deviceList = nullptr;
    QProgressBar* overallBar = nullptr;
    QProgressBar* singleBar = nullptr;
    QTextEdit* logView = nullptr;
    OmBitmapButton* startButton = nullptr;
    OmBitmapButton* supportButton = nullptr;
    OmBitmapButton* helpButton = nullptr;

    QAction* startAction = nullptr;
    QAction* stopAction = nullptr;
    QAction* saveLogAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* restoreAction = nullptr;
    QAction* whiteTransferAction = nullptr;
    QAction* lampTestAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* updateAction = nullptr;
    QAction* supportAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* historyAction = nullptr;
    QAction* tileHistoryAction = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* serviceMenu = nullptr;
    QMenu* languageMenu = nullptr;
    QMenu* helpMenu = nullptr;

    QTranslator* translator = nullptr;
    Logger logger;
    RunController runs;
    Kalvex::History::RunRecord lastRecord;
    QString historyLocation;
    std::unique_ptr<Kalvex::History::RecordSender> historySender;
    QPointer<HistoryWindow> historyWindow;
    // The serial numbers that runs found at the device paths, so that a
    // tile's context menu can show its instrument's history.
    QHash<QString, QString> testedSerials;
    QString runPath; // the device path of the latest run
    UpdateCheck updates;
    bool running = false;
    bool exitAfterSave = false;
    bool closeAfterRun = false; // after an unexpected error
    // How much of the logger's user text the log view shows; -1 while it
    // shows something else (the welcome text, an earlier run).
    qsizetype shownLogLength = -1;
    QSet<QString> picturedFamilies; //!< Families whose pictures are decoded or on their way.
    // Runs while the log view or the bars lag behind the run.
    QTimer* frame = nullptr;
    struct BarChange
    {
        QProgressBar* bar;
        bool maximum;
        int value;
    };
    std::vector<BarChange> barChanges;
    DeviceManager* deviceManager = nullptr;
};
