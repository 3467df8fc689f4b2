/*
 * Runs the main window: a fixed-size background picture with a device list, buttons, progress bars
 * and a log view placed on it, plus the menus and commands. A chosen instrument starts a run
 * through RunController; the run's log lines and bar changes are queued and shown once per frame
 * timer tick, and its record is kept, handed to a RecordSender and offered beside a saved report.
 * Texts are set only in LanguageChange, reached through posted LanguageChange events. Closing
 * waits for a running test and offers to save an unsaved log first, ending through AcceptClose.
 */
#include "MainWindow.h"

#include "AboutDialog.h"
#include "AppLog.h"
#include "AppSettings.h"
#include "DeviceListWidget.h"
#include "DeviceManager.h"
#include "DeviceTypes.h"
#include "HelpPages.h"
#include "HistoryStore.h"
#include "HistoryWindow.h"
#include "InstrumentFamilies.h"
#include "Languages.h"
#include "OmBitmapButton.h"
#include "OmMessageBox.h"
#include "PictureCache.h"
#include "RecordFile.h"
#include "RecordQueue.h"
#include "ServiceGestures.h"
#include "TestThread.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

using Kalvex::SettingsKey::HistoryStore;
using Kalvex::SettingsKey::Language;
using Kalvex::SettingsKey::SavePath;

namespace {

// The size the background picture is drawn for; used when it is missing.
constexpr QSize kDesignSize(738, 570);
const QColor kPanelColor(229, 229, 227);
const QColor kPanelText(0, 54, 136);
// Between runs both bars show 0 of this range; a run sets its own maxima through queued bar
// changes.
constexpr int kProgressRange = 1000;
// The device area is three tiles wide, so from the fourth device on the horizontal scroll bar
// appears and DeviceEvent adds 10 pixels for it.
constexpr int kMinimumDevicesForScrollBar = 4;
// How often the log view and the bars follow a run: about one screen frame.
constexpr int kFrameMs = 16;

// A rectangle from the picture's inclusive left, top, right and bottom.
QRect Span(int left, int top, int right, int bottom)
{
    // Two corner points make both edges inclusive: Span(602, 86, 660, 105) is 59 by 20 pixels.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void SetPanelColors(QWidget* widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, kPanelColor);
    p.setColor(QPalette::Window, kPanelColor);
    p.setColor(QPalette::Text, kPanelText);
    widget->setPalette(p);
}

QLabel* WhiteLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

// The service commands' families: the Tavio commands serve both editions,
// the white transfer a Gantro with or without its Tavio.
bool IsTavio(int type)
{
    return type == DeviceTypes::Tavio || type == DeviceTypes::Vistro;
}

bool IsGantro(int type)
{
    return type == DeviceTypes::Gantro || type == DeviceTypes::GantroWithTavio;
}

QString HistoryStoreLocation()
{
    // The store location comes from the HistoryStore setting, resolved by
    // HistoryStore::ConfiguredLocation.
    return Kalvex::History::HistoryStore::ConfiguredLocation(QSettings().value(HistoryStore).toString());
}

// The command's text without its mnemonic, for tool tips.
QString Plain(const QString& text)
{
    // A copy, since the text is const: "&Start Test" becomes "Start Test".
    QString plain = text;
    return plain.remove('&');
}

} // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      runs(this),
      historyLocation(HistoryStoreLocation()),
      // Made once: it keeps its store open between runs, and the records
      // it still holds go out before the program ends.
      historySender(std::make_unique<Kalvex::History::RecordSender>(historyLocation,
                                                                    Kalvex::History::RecordQueue::DefaultFolder()))
{
    // The dialogs of a run show their pictures without decoding them then;
    // decoding starts now, beside the window's own construction.
    PreloadSharedPictures();
    // The device manager must exist before CreateLayout, whose DeviceListWidget is built on it;
    // actions come before menus and layout, which add them, and ConnectRuns comes last, as it
    // connects to the labels the layout makes.
    deviceManager = new DeviceManager(this);
    CreateActions();
    CreateMenus();
    CreateLayout();
    ConnectRuns();

    // Connected in this order, so the list updates itself before the window counts the devices and
    // sizes the area.
    connect(deviceManager, &DeviceManager::DeviceEvent, deviceList, &DeviceListWidget::DeviceEvent);
    connect(deviceManager, &DeviceManager::DeviceEvent, this, &MainWindow::DeviceEvent);
    connect(deviceList, &DeviceListWidget::currentIndexChanged, this, &MainWindow::DeviceIndexChanged);
    connect(deviceList, &DeviceListWidget::DoubleClick, startAction, &QAction::trigger);
    connect(startButton, &OmBitmapButton::clicked, startAction, &QAction::trigger);
    connect(supportButton, &OmBitmapButton::clicked, supportAction, &QAction::trigger);
    connect(helpButton, &OmBitmapButton::clicked, helpAction, &QAction::trigger);

    // Gestures on the status label reveal the hidden service commands and the lamp test.
    auto* gestures = new ServiceGestures(statusLabel);
    connect(gestures, &ServiceGestures::serviceRevealed, this, &MainWindow::RevealService);
    connect(gestures, &ServiceGestures::lampTestRevealed, this, &MainWindow::RevealLampTest);

    // The run's finish signal carries this type across threads, which queued connections only
    // allow for a registered type.
    qRegisterMetaType<Kalvex::TestExitStatus>("Kalvex::TestExitStatus");
    // The controls start in the state of whatever devices are already known.
    DeviceEvent();
    DeviceIndexChanged(deviceList->CurrentIndex());
    // All texts are still empty; the posted event fills them through LanguageChange once the event
    // loop runs.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LanguageChange));
    // Queued, so the update check without notice and the start of listening happen only after
    // construction, once the event loop runs.
    QMetaObject::invokeMethod(this, [this] { Autovane(false); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(deviceManager, &DeviceManager::StartListening, Qt::QueuedConnection);
}

MainWindow::~MainWindow()
{
    // A run still going ends before the window it reports to: a question
    // it waits on is taken away, which answers it.
    for (QMessageBox* box : findChildren<QMessageBox*>())
        box->deleteLater();
    runs.StopAndJoin();
}

void MainWindow::UnexpectedError(const QString& what)
{
    qCCritical(lcApp) << "Unexpected error:" << what;
    // Set before either branch, so TestDone closes the window after an aborted run and
    // SetupTestThread refuses a new one.
    closeAfterRun = true;
    if (running)
        emit Abort();
    else
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Every action gets its text later in LanguageChange; here only wiring, visibility and enablement
// are set.
void MainWindow::CreateActions()
{
    startAction = new QAction(this);
    connect(startAction, &QAction::triggered, this, qOverload<>(&MainWindow::StartTest));
    stopAction = new QAction(this);
    // Stop stays hidden and disabled until SetRunningCommands shows it for a run.
    stopAction->setVisible(false);
    stopAction->setEnabled(false);
    connect(stopAction, &QAction::triggered, this, &MainWindow::StopTest);
    saveLogAction = new QAction(this);
    saveLogAction->setEnabled(false); // the empty log counts as saved
    connect(saveLogAction, &QAction::triggered, this, qOverload<>(&MainWindow::SaveLogFile));
    exitAction = new QAction(this);
    exitAction->setMenuRole(QAction::QuitRole);
    connect(exitAction, &QAction::triggered, this, &MainWindow::Exit);

    restoreAction = new QAction(this);
    connect(restoreAction, &QAction::triggered, this, qOverload<>(&MainWindow::EmergencyRestore));
    whiteTransferAction = new QAction(this);
    connect(whiteTransferAction, &QAction::triggered, this, &MainWindow::StartGantroWhiteTransfer);
    lampTestAction = new QAction(this);
    connect(lampTestAction, &QAction::triggered, this, &MainWindow::StartTavioLongTermLampTest);
    // The service commands stay hidden until RevealService or RevealLampTest makes them visible.
    for (QAction* hidden : {restoreAction, whiteTransferAction, lampTestAction})
        hidden->setVisible(false);

    aboutAction = new QAction(this);
    aboutAction->setMenuRole(QAction::AboutRole);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::About);
    updateAction = new QAction(this);
    connect(updateAction, &QAction::triggered, this, &MainWindow::OpenUpdate);
    supportAction = new QAction(this);
    connect(supportAction, &QAction::triggered, this, &MainWindow::OpenSupport);
    helpAction = new QAction(this);
    connect(helpAction, &QAction::triggered, this, &MainWindow::OpenHelp);
    historyAction = new QAction(this);
    // A lambda, so OpenHistory runs with its empty default serial and searches.
    connect(historyAction, &QAction::triggered, this, [this] { OpenHistory(); });
    tileHistoryAction = new QAction(this);
    // Disabled until DeviceIndexChanged sees a chosen device of a known type.
    tileHistoryAction->setEnabled(false);
    connect(tileHistoryAction, &QAction::triggered, this, &MainWindow::OpenHistoryOfChosen);

    const std::initializer_list<std::pair<QAction*, const char*>> names = {
        {startAction, "startAction"}, {stopAction, "stopAction"}, {saveLogAction, "saveLogAction"},
        {exitAction, "exitAction"}, {restoreAction, "restoreAction"}, {whiteTransferAction, "whiteTransferAction"},
        {lampTestAction, "lampTestAction"}, {aboutAction, "aboutAction"}, {updateAction, "updateAction"},
        {supportAction, "supportAction"}, {helpAction, "helpAction"}, {historyAction, "historyAction"},
        {tileHistoryAction, "tileHistoryAction"}};
    // Names for the tests and tools that look for a command.
    for (const auto& [action, name] : names)
        action->setObjectName(name);
}

void MainWindow::CreateMenus()
{
    // Menu titles are empty here and set by LanguageChange.
    fileMenu = menuBar()->addMenu(QString());
    fileMenu->setObjectName("fileMenu");
    fileMenu->addAction(startAction);
    fileMenu->addAction(stopAction);
    fileMenu->addAction(saveLogAction);
    fileMenu->addAction(historyAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);

    serviceMenu = menuBar()->addMenu(QString());
    serviceMenu->setObjectName("serviceMenu");
    serviceMenu->addAction(restoreAction);
    serviceMenu->addAction(whiteTransferAction);
    serviceMenu->addAction(lampTestAction);
    // Nothing to offer until a gesture reveals a service command.
    serviceMenu->menuAction()->setVisible(false);

    languageMenu = menuBar()->addMenu(QString());
    languageMenu->setObjectName("languageMenu");
    CreateLanguageMenu();

    helpMenu = menuBar()->addMenu(QString());
    helpMenu->setObjectName("helpMenu");
    helpMenu->addAction(aboutAction);
    helpMenu->addAction(updateAction);
    helpMenu->addAction(supportAction);
    helpMenu->addAction(helpAction);
}

void MainWindow::CreateLanguageMenu()
{
    // The stored code, or the system locale when none is stored, decides which entry starts
    // checked.
    const QString stored = QSettings().value(Language, Kalvex::Languages::SystemLocaleName()).toString();
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const Kalvex::Languages::Entry& entry : Kalvex::Languages::Available()) {
        QAction* action = languageMenu->addAction(entry.label);
        action->setCheckable(true);
        action->setData(entry.code);
        group->addAction(action);
        const QString code = entry.code;
        connect(action, &QAction::triggered, this, [this, code] { LanguageChangeMenuItem_triggered(code); });
        // English is checked first; a later entry whose code the stored one contains, e.g. "de" in
        // "de_AT", switches to that language and, as the group is exclusive, takes the check from
        // English.
        if (code == "en") {
            action->setChecked(true);
        } else if (stored.contains(code)) {
            // Switching here replaces the start-up translator with the window's own during
            // construction.
            LanguageChangeMenuItem_triggered(code);
            action->setChecked(true);
        }
    }
}

void MainWindow::CreateLayout()
{
    // Through the cache, which has it decoded once the splash has shown.
    const QPixmap picture = PictureCache::Picture("MainWindow.png");
    if (picture.isNull())
        qCWarning(lcApp) << "The main window's picture is missing";
    background = new QLabel(this);
    background->setObjectName("background");
    background->setPixmap(picture);
    // The window is fixed to the picture's size, or to the design size when the picture is
    // missing, so the positions below still hold.
    background->setFixedSize(picture.isNull() ? kDesignSize : picture.size());
    setCentralWidget(background);
    setFixedSize(background->size());

    // Controls sit on the picture, so their positions are the picture's.
    deviceArea = new QScrollArea(background);
    deviceArea->setObjectName("deviceArea");
    deviceList = new DeviceListWidget(deviceManager);
    // Three tiles wide and one tile high: right edge 75 + 3 * ItemWidth makes the width exactly 3
    // * ItemWidth from left 76.
    deviceArea->setGeometry(Span(76, 36, 75 + 3 * DeviceListWidget::ItemWidth, 35 + DeviceListWidget::ItemHeight));
    deviceArea->setFrameStyle(QFrame::NoFrame | QFrame::Sunken);
    deviceArea->setLineWidth(0);
    // Tiles lie in one row, so only horizontal scrolling is ever needed.
    deviceArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    deviceArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetPanelColors(deviceArea);
    SetPanelColors(deviceArea->viewport());
    // Without auto-fill the viewport would not paint the panel colour set above.
    deviceArea->viewport()->setAutoFillBackground(true);
    // The row grows by 10 pixels for the scroll bar; a slim bar fits there.
    deviceArea->horizontalScrollBar()->setStyleSheet(
        "QScrollBar:horizontal { height: 10px; background: #d5d5d3; border: none; margin: 0; }"
        "QScrollBar::handle:horizontal { background: #8fa6c0; min-width: 24px; border-radius: 4px; margin: 1px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; border: none; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }");
    deviceArea->setWidget(deviceList);
    deviceList->addAction(startAction);
    deviceList->addAction(restoreAction);
    deviceList->addAction(whiteTransferAction);
    deviceList->addAction(tileHistoryAction);

    helpButton = new OmBitmapButton(background, "buttonHelp");
    helpButton->setGeometry(Span(602, 86, 660, 105));
    supportButton = new OmBitmapButton(background, "buttonSupport");
    supportButton->setGeometry(Span(602, 125, 660, 144));
    startButton = new OmBitmapButton(background, "buttonStart");
    startButton->setGeometry(Span(77, 158, 115, 184));

    resultPicture = new QLabel(background);
    resultPicture->setObjectName("resultPicture");
    resultPicture->setGeometry(Span(130, 162, 149, 181));
    statusLabel = WhiteLabel(background);
    statusLabel->setObjectName("statusLabel");
    statusLabel->setGeometry(Span(160, 165, 659, 181));
    singleLabel = WhiteLabel(background);
    singleLabel->setObjectName("singleLabel");
    singleLabel->setGeometry(Span(92, 212, 374, 228));
    overallLabel = WhiteLabel(background);
    overallLabel->setObjectName("overallLabel");
    overallLabel->setGeometry(Span(358, 212, 640, 228));
    overallLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    singleBar = new QProgressBar(background);
    singleBar->setObjectName("singleBar");
    singleBar->setGeometry(Span(92, 238, 354, 253));
    singleBar->setTextVisible(false);
    overallBar = new QProgressBar(background);
    overallBar->setObjectName("overallBar");
    overallBar->setGeometry(Span(378, 238, 640, 253));
    overallBar->setTextVisible(false);

    logView = new QTextEdit(background);
    logView->setObjectName("logView");
    logView->setGeometry(Span(76, 285, 661, 536));
    logView->setReadOnly(true);
    logView->setFrameStyle(QFrame::NoFrame);
    SetPanelColors(logView);

    // A single-shot timer of about one frame: the first log line or bar change starts it, and
    // ShowFrame shows everything gathered until then.
    frame = new QTimer(this);
    frame->setSingleShot(true);
    frame->setInterval(kFrameMs);
    connect(frame, &QTimer::timeout, this, &MainWindow::ShowFrame);
}

void MainWindow::ConnectRuns()
{
    // Bar changes are queued, not applied, so a burst of progress costs one paint per bar in
    // ShowFrame.
    connect(&runs, &RunController::progressOverallValue, this, [this](int v) { QueueBarChange(overallBar, false, v); });
    connect(&runs, &RunController::progressSingleValue, this, [this](int v) { QueueBarChange(singleBar, false, v); });
    connect(&runs, &RunController::progressOverallMaximum, this,
            [this](int m) { QueueBarChange(overallBar, true, m); });
    connect(&runs, &RunController::progressSingleMaximum, this,
            [this](int m) { QueueBarChange(singleBar, true, m); });
    connect(&runs, &RunController::suiteName, this, &MainWindow::setSuiteName);
    connect(&runs, &RunController::singleStepName, singleLabel, &QLabel::setText);
    connect(&runs, &RunController::log, this, &MainWindow::Log);
    connect(&runs, &RunController::logTitle, &logger, &Logger::SetTitle);
    connect(&runs, &RunController::recorded, this, &MainWindow::KeepRecord);
    connect(&runs, &RunController::finished, this, &MainWindow::TestDone);
    // A direct connection: RequestAbort runs at once inside the emit, not later through an event
    // queue.
    connect(this, &MainWindow::Abort, &runs, &RunController::RequestAbort, Qt::DirectConnection);
}

QString MainWindow::WelcomeText() const
{
    // Built from tr() each time, so it follows the current language.
    QString text = tr("This application performs a functionality check of your Ombrix Ulo color measurement "
                      "instrument.")
                   + "\n\n"
                   + tr("Please connect your instrument, and press the Start button. During the testing procedure "
                        "you will be prompted to operate your instrument.")
                   + "\n\n" + tr("Please follow the instructions carefully.") + "\n"
                   + tr("Quit any other applications that may use your Ombrix Ulo instrument.") + "\n"
                   + tr("Refer to the application help for additional information about the test and "
                        "instructions in case of a test failure.")
                   + "\n\n" + tr("Supported instruments:") + "\n";
    for (const QString& family : {tr(" - Tavio"), tr(" - Gantro"), tr(" - Rolvo"), tr(" - Lumeno 1 & 2"),
                                  tr(" - Dialto, white and black edition")})
        text += family + "\n";
    return text + "\n";
}

void MainWindow::LanguageChange()
{
    setWindowTitle(tr("Kalvex", "Application name, Window title"));
    fileMenu->setTitle(tr("&File", "Menu title"));
    serviceMenu->setTitle(tr("Service", "Menu title"));
    languageMenu->setTitle(tr("&Language", "Menu title"));
    helpMenu->setTitle(tr("&Help", "Menu title"));

    startAction->setText(tr("&Start Test", "Menu item"));
    // The shortcut is translatable, so a language may choose its own key.
    startAction->setShortcut(QKeySequence(tr("Ctrl+R", "shortcut for command 'Start Test'")));
    stopAction->setText(tr("&Stop Test"));
    saveLogAction->setText(tr("Save &Log As..."));
    saveLogAction->setShortcut(QKeySequence(tr("Ctrl+S", "shortcut for command 'Save Log As...'")));
    exitAction->setText(tr("E&xit", "Menu item"));
    restoreAction->setText(tr("Emergency Restore"));
    whiteTransferAction->setText(tr("Gantro White Transfer"));
    lampTestAction->setText(tr("Tavio long-term lamp tests"));
    aboutAction->setText(tr("&About"));
    updateAction->setText(tr("Check for &Update..."));
    supportAction->setText(tr("&Support", "Menu item and toolbar"));
    helpAction->setText(tr("&Help"));
    historyAction->setText(tr("&History..."));
    tileHistoryAction->setText(tr("History of this instrument"));

    // Tool tips follow the translated command texts, without their mnemonics.
    startButton->setToolTip(Plain(startAction->text()));
    supportButton->setToolTip(Plain(supportAction->text()));
    helpButton->setToolTip(Plain(helpAction->text()));

    // The menu bar's height may change with the new texts, and the welcome text is redrawn in the
    // new language; the logger keeps the last run's log for saving.
    FitToMenuBar();
    ShowWelcome(true);
}

void MainWindow::ResetProgress()
{
    // What the run sent before comes first; the reset has the last word.
    ShowFrame();
    overallLabel->setText(tr("Overall test"));
    singleLabel->setText(tr("Single test"));
    for (QProgressBar* bar : {overallBar, singleBar}) {
        bar->setRange(0, kProgressRange);
        bar->reset();
    }
}

void MainWindow::ShowWelcome(bool withText)
{
    // With text, pending frame work is dropped and -1 makes the next ShowFrame rebuild the view
    // from the log instead of appending to the welcome text; without text, as at a run's start,
    // the earlier log stays on screen.
    if (withText) {
        frame->stop();
        barChanges.clear();
        logView->setPlainText(WelcomeText());
        shownLogLength = -1;
    }
    resultPicture->clear();
    statusLabel->setText(tr("Welcome to %1").arg("Kalvex"));
    ResetProgress();
}

void MainWindow::SetRunningCommands(bool isRunning)
{
    // The File menu stays enabled during a run, as it holds Stop; the History command is not
    // disabled.
    startButton->setEnabled(!isRunning);
    stopAction->setVisible(isRunning);
    stopAction->setEnabled(isRunning);
    startAction->setVisible(!isRunning);
    for (QAction* action : {saveLogAction, aboutAction, restoreAction, whiteTransferAction, lampTestAction})
        action->setEnabled(!isRunning);
    for (QMenu* menu : {serviceMenu, languageMenu, helpMenu})
        menu->setEnabled(!isRunning);
}

void MainWindow::RevealService()
{
    restoreAction->setVisible(true);
    whiteTransferAction->setVisible(true);
    serviceMenu->menuAction()->setVisible(true);
}

void MainWindow::RevealLampTest()
{
    lampTestAction->setVisible(true);
    serviceMenu->menuAction()->setVisible(true);
    // The lamp-test gesture also switches on the device list's tool tips.
    deviceList->SetEnableToolTip(true);
}

std::optional<DeviceEntry> MainWindow::CurrentEntry() const
{
    const QList<DeviceEntry> list = deviceManager->Devices();
    const int index = deviceList->CurrentIndex();
    // An index of -1, with nothing chosen, or one beyond the list gives no entry.
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}

void MainWindow::StartTest()
{
    if (const auto entry = CurrentEntry())
        StartTest(entry->type, entry->usbPath);
}

void MainWindow::StartTest(int xDeviceType, QString xPath)
{
    const Kalvex::FamilyModule family = Kalvex::InstrumentFamilies::OfDeviceType(xDeviceType);
    // A family without a start function, such as an unknown type's, starts nothing.
    if (!family.start)
        return;
    PreloadFamilyPictures(family);
    SetupTestThread(family.start, xPath);
}

void MainWindow::StopTest()
{
    // The stop request is handled in event() on a later pass of the event loop, not inside this
    // call.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(StopRequestEvent)));
}

void MainWindow::EmergencyRestore()
{
    if (const auto entry = CurrentEntry())
        EmergencyRestore(entry->type, entry->usbPath);
}

void MainWindow::EmergencyRestore(int xDeviceType, QString xPath)
{
    // Only the Tavio types have an emergency restore; other types do nothing.
    if (IsTavio(xDeviceType))
        SetupTestThread(&TestThread::StartEmergencyRestoreTavio, xPath);
}

void MainWindow::StartGantroWhiteTransfer()
{
    const auto entry = CurrentEntry();
    if (entry && IsGantro(entry->type))
        SetupTestThread(&TestThread::StartGantroWhiteTransfer, entry->usbPath);
}

void MainWindow::StartTavioLongTermLampTest()
{
    const auto entry = CurrentEntry();
    if (entry && IsTavio(entry->type))
        SetupTestThread(&TestThread::StartTavioLongTermLampTest, entry->usbPath);
}

void MainWindow::Exit()
{
    close();
}

void MainWindow::About()
{
    auto* dialog = new AboutDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal, and deleted when closed through WA_DeleteOnClose.
    dialog->exec();
}

void MainWindow::PreloadSharedPictures()
{
    QStringList claimed;
    for (const Kalvex::FamilyModule& family : Kalvex::InstrumentFamilies::All())
        claimed << family.pictures;
    // All pictures of the folder start loading, with the families' pictures passed as the claimed
    // list; PreloadFamilyPictures loads those per family.
    PictureCache::Preload({"*.png", "*.jpg"}, claimed);
}

void MainWindow::PreloadFamilyPictures(const Kalvex::FamilyModule& family)
{
    // Once per family: a long device list must not read the folder again
    // at every event.
    if (family.name.isEmpty() || picturedFamilies.contains(family.name))
        return;
    picturedFamilies.insert(family.name);
    PictureCache::Preload(family.pictures);
}

void MainWindow::DeviceEvent()
{
    const QList<DeviceEntry> devices = deviceManager->Devices();
    const int count = devices.size();
    // A family's pictures decode once its instrument is listed, while the
    // person chooses it.
    for (const DeviceEntry& entry : devices)
        PreloadFamilyPictures(Kalvex::InstrumentFamilies::OfDeviceType(entry.type));
    // During a run SetRunningCommands governs the start controls, so device events leave them
    // alone.
    if (!running) {
        startAction->setEnabled(count > 0);
        startButton->setEnabled(count > 0);
    }
    // E.g. three devices give ItemHeight, four give ItemHeight + 10 for the scroll bar.
    const int height = DeviceListWidget::ItemHeight + (count >= kMinimumDevicesForScrollBar ? 10 : 0);
    deviceArea->resize(deviceArea->width(), height);
}

void MainWindow::DeviceIndexChanged(int xIndex)
{
    const QList<DeviceEntry> list = deviceManager->Devices();
    // While running, or with no valid choice, the type reads as Unknown, which disables every
    // command below.
    const int type = !running && xIndex >= 0 && xIndex < list.size() ? list.at(xIndex).type : DeviceTypes::Unknown;
    restoreAction->setEnabled(IsTavio(type));
    lampTestAction->setEnabled(IsTavio(type));
    whiteTransferAction->setEnabled(IsGantro(type));
    tileHistoryAction->setEnabled(type != DeviceTypes::Unknown);
    if (type != DeviceTypes::Unknown) {
        // Keep the chosen tile in view, also when the list moved the choice
        // while painting; scrolling waits until that paint is over.
        const int center = xIndex * DeviceListWidget::ItemWidth + DeviceListWidget::ItemWidth / 2;
        QMetaObject::invokeMethod(deviceArea, [area = deviceArea, center] {
            area->ensureVisible(center, DeviceListWidget::ItemHeight / 2, DeviceListWidget::ItemWidth / 2, 0);
        }, Qt::QueuedConnection);
    }
}

void MainWindow::OpenPage(const QString& path)
{
    if (Kalvex::HelpPages::Open(path))
        return;
    auto* box = new OmMessageBox(this, tr("The page could not be opened"),
                                 tr("\"%1\" is missing, or no program to show it was found.")
                                     .arg(QDir::toNativeSeparators(Kalvex::HelpPages::AbsolutePath(path))));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: open() returns at once, and the box deletes itself when closed.
    box->open();
}

void MainWindow::OpenHelp()
{
    // Help follows the stored language, or English when none is stored.
    const QString language = QSettings().value(Language, "en").toString();
    OpenPage(Kalvex::HelpPages::HelpPath(language));
}

void MainWindow::OpenSupport()
{
    // The support file's name is itself translated, so each language can point to its own page.
    OpenPage(Kalvex::HelpPages::SupportPath(tr("support.html", "path to support file")));
}

void MainWindow::OpenUpdate()
{
    Autovane(true);
}

void MainWindow::Autovane(bool notify)
{
    updates.Run(this, notify);
}

void MainWindow::SetupTestThread(Kalvex::RunStart xStart, QString xPath)
{
    // No new run once an unexpected error has the window closing.
    if (running || closeAfterRun)
        return;
    // The list stays still during the run; TestDone lists the devices anew.
    deviceManager->StopListening();
    ShowWelcome(false);
    SetRunningCommands(true);
    logger.Reset();
    // -1 makes the first log line of this run replace the earlier log instead of being appended to
    // it.
    shownLogLength = -1;
    running = true;
    // Remembered so KeepRecord can link this device path to the serial number its run reports.
    runPath = xPath;
    runs.SetupTestThread(std::move(xStart), xPath);
}

void MainWindow::setSuiteName(QString xUser, QString xDeveloper)
{
    statusLabel->setText(xUser);
    // The suite name goes both to the status line and, as its own line, to the log.
    Log(xUser + "\n", xDeveloper + "\n");
}

void MainWindow::Log(QString xUser, QString xDeveloper)
{
    // The report takes every text at once; the view catches up with the
    // next frame, so a burst of steps costs one layout and one scroll.
    logger.Add(xUser, xDeveloper);
    // Not restarted while active: a steady stream of lines still shows once a frame, not only
    // after the stream stops.
    if (!frame->isActive())
        frame->start();
}

void MainWindow::QueueBarChange(QProgressBar* bar, bool maximum, int value)
{
    barChanges.push_back({bar, maximum, value});
    if (!frame->isActive())
        frame->start();
}

void MainWindow::ShowFrame()
{
    // Stopped, so a direct call from ResetProgress, TestDone or a stop request leaves no tick
    // pending to repeat the work.
    frame->stop();
    // Replayed in order (a value outside the range of its time stays
    // ignored), with one paint per bar afterwards instead of one per value.
    if (!barChanges.empty()) {
        for (QProgressBar* bar : {overallBar, singleBar})
            bar->setUpdatesEnabled(false);
        // Order matters: a value sent after its new maximum must meet that maximum, since a value
        // above the bar's range at that moment is ignored.
        for (const BarChange& change : barChanges) {
            if (change.maximum)
                change.bar->setMaximum(change.value);
            else
                change.bar->setValue(change.value);
        }
        barChanges.clear();
        for (QProgressBar* bar : {overallBar, singleBar})
            bar->setUpdatesEnabled(true);
    }

    const QString text = logger.UserText();
    // A new run shows the earlier log until its own first line.
    if (text.isEmpty() || shownLogLength == text.size())
        return;
    // Appending keeps long runs cheap; the view is rebuilt only when it
    // shows something other than this log.
    if (shownLogLength >= 0 && shownLogLength < text.size()) {
        logView->moveCursor(QTextCursor::End);
        logView->insertPlainText(text.mid(shownLogLength));
    } else {
        logView->setPlainText(text);
    }
    shownLogLength = text.size();
    logView->moveCursor(QTextCursor::End);
    logView->ensureCursorVisible();
}

void MainWindow::TestDone(Kalvex::TestExitStatus xStatus, QString xTestTitle)
{
    // The closing line shows together with the result.
    ShowFrame();
    // Any status other than Passed shows the failure picture, read relative to the current
    // directory.
    const QString picture = xStatus == Kalvex::Passed ? "Images/TestPass.png" : "Images/TestFail.png";
    resultPicture->setPixmap(QPixmap(QDir::current().absoluteFilePath(picture)));
    ResetProgress();
    SetRunningCommands(false);
    statusLabel->setText(xTestTitle);
    running = false;
    // Listening stopped for the run, so it restarts here and the list and commands are brought up
    // to date with the devices found again.
    deviceManager->StartListening();
    // The list was emptied and fills again as the devices are found.
    deviceList->DeviceEvent();
    DeviceEvent();
    DeviceIndexChanged(deviceList->CurrentIndex());
    // Set by UnexpectedError: the window closes once the run is over, queued so this handler
    // finishes first.
    if (closeAfterRun)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::KeepRecord(Kalvex::History::RunRecord xRecord)
{
    // The closing lines were logged before the record was sent: the report
    // is whole.
    xRecord.report = logger.ReportText();
    // Kept for SaveReport, which writes it beside a saved report.
    lastRecord = xRecord;
    // Filled only when both the serial and the run's path are known, so OpenHistoryOfChosen can
    // list this instrument's own runs.
    if (!xRecord.instrument.serial.isEmpty() && !runPath.isEmpty())
        testedSerials.insert(runPath, xRecord.instrument.serial);
    // Handed over at once: the sender queues it and writes it on its own
    // thread, so a slow or absent store never holds up the window.
    historySender->Send(xRecord);
    emit runRecorded(xRecord);
}

HistoryWindow* MainWindow::OpenHistory(const QString& serial, const QString& measurement)
{
    // Made once and kept on close, so its filters and results survive until the main window closes
    // it.
    if (!historyWindow) {
        historyWindow = new HistoryWindow(historyLocation, this);
        historyWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // With a serial it shows that instrument; without one it searches only when hidden, so an open
    // window keeps what it shows.
    if (!serial.isEmpty())
        historyWindow->ShowInstrument(serial, measurement);
    else if (historyWindow->isHidden())
        historyWindow->Search();
    historyWindow->show();
    historyWindow->raise();
    historyWindow->activateWindow();
    return historyWindow;
}

void MainWindow::OpenHistoryOfChosen()
{
    const auto entry = CurrentEntry();
    if (!entry)
        return;
    // The device list knows no serial numbers: a tested instrument's comes
    // from its run, else the window lists the runs of its family.
    const QString serial = testedSerials.value(entry->usbPath);
    if (!serial.isEmpty()) {
        OpenHistory(serial);
        return;
    }
    HistoryWindow* window = OpenHistory();
    // Untested instruments fall back to the runs of their whole family.
    window->ShowFamily(Kalvex::InstrumentFamilies::OfDeviceType(entry->type).name);
}

void MainWindow::SaveLogFile()
{
    // The proposed name comes from the log's title, the window title and today's date.
    const QString name = Logger::ProposedFileName(logger.Title(), windowTitle(), QDate::currentDate());
    auto* dialog = new QFileDialog(this, Qt::Sheet);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix("log");
    dialog->setNameFilter(tr("Log (*.log)"));
    dialog->setDirectory(QSettings().value(SavePath).toString());
    dialog->selectFile(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A cancelled dialog ends the attempt to close with saving.
    connect(dialog, &QDialog::rejected, this, [this] { exitAfterSave = false; });
    // The old-style slot picks the QString overload; the dialog calls it with the chosen file when
    // accepted.
    dialog->open(this, SLOT(SaveLogFile(QString)));
}

// Returns false only when the report itself failed; true with a non-empty error means the report
// was saved but its record was not.
bool MainWindow::SaveReport(const QString& fileName, QString* error)
{
    QString why;
    if (!logger.Save(fileName, &why)) {
        if (error)
            *error = why;
        return false;
    }
    // Only a folder that took a report is offered again.
    QSettings().setValue(SavePath, QFileInfo(fileName).absolutePath());
    // The record goes beside it, for the run it tells of; before the first
    // run ends there is none.
    if (!lastRecord.uid.isEmpty()
        && !Kalvex::History::RecordFile::Write(lastRecord, Kalvex::History::RecordFile::BesideReport(fileName), &why)) {
        if (error)
            *error = why;
        return true;
    }
    if (error)
        error->clear();
    return true;
}

void MainWindow::SaveLogFile(const QString& fileName)
{
    // A null name means nothing was chosen and nothing is written.
    if (fileName.isNull())
        return;
    QString error;
    const bool saved = SaveReport(fileName, &error);
    // Either failure cancels a pending close-after-save, so the message stays on screen to be
    // read.
    if (!saved || !error.isEmpty()) {
        // The log stays unsaved, and a close that waited for it stays off.
        // A report saved without its record stays saved; the window stays
        // open so that the message is read.
        exitAfterSave = false;
        // The message names the file that failed: the record beside the report, or the report
        // itself.
        const QString failed = saved ? Kalvex::History::RecordFile::BesideReport(fileName) : fileName;
        auto* box = new OmMessageBox(this, saved ? tr("The record of the run could not be saved")
                                                 : tr("The report could not be saved"),
                                     tr("Writing \"%1\" failed: %2").arg(QDir::toNativeSeparators(failed), error));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // Set in closeEvent when the person chose to save before closing: a successful save closes the
    // window again.
    if (exitAfterSave)
        close();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The texts are set before the base class sees the event.
        LanguageChange();
        return QMainWindow::event(event);
    }
    if (event->type() == QEvent::Type(StopRequestEvent)) {
        // The busy bars below stay until the run ends.
        ShowFrame();
        emit Abort();
        if (running) {
            statusLabel->setText(tr("Aborting..."));
            // A range of 0 to 0 makes both bars busy indicators until TestDone resets them.
            overallBar->setRange(0, 0);
            singleBar->setRange(0, 0);
        }
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (running) {
        // A running test is never interrupted by closing; the close is refused.
        event->ignore();
        return;
    }
    if (logger.IsSaved()) {
        AcceptClose(event);
        return;
    }
    OmMessageBox box(this, tr("Test report was not saved"),
                     tr("Do you want to save the result of the test in a report before exiting?"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // A modal question; Yes ignores this close and opens the save dialog, whose successful save
    // closes again, and No closes without saving.
    if (box.exec() == QMessageBox::Yes) {
        exitAfterSave = true;
        event->ignore();
        SaveLogFile();
        return;
    }
    AcceptClose(event);
}

void MainWindow::AcceptClose(QCloseEvent* event)
{
    // The History window belongs to this one and goes with it.
    if (historyWindow)
        historyWindow->close();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitToMenuBar();
}

void MainWindow::FitToMenuBar()
{
    // The picture keeps its size below the menu bar, whose height depends on
    // its font and texts (so also on the language); before the first texts
    // arrive its size hint is already what the layout will give it.
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    setFixedHeight(background->height() + menuHeight);
}

void MainWindow::LanguageChangeMenuItem_triggered(const QString& language)
{
    // From now on only this window's translator is installed, so a silent new file shows
    // untranslated source texts, not the previous language.
    Kalvex::Languages::RemoveStartupTranslator();
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translator = new QTranslator(this);
    if (!Kalvex::Languages::Load(*translator, language))
        qCWarning(lcApp) << "No translation for" << language;
    // Installed even when the file failed to load, so the previous language still disappears.
    QCoreApplication::installTranslator(translator);
    Kalvex::Languages::InstallQtTranslation(language);
    QSettings().setValue(Language, language);
    // The window's texts are set through the posted event in event().
    QCoreApplication::postEvent(this, new QEvent(QEvent::LanguageChange));
}
