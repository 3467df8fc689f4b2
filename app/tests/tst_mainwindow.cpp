// The main window as a person uses it: command states before, during and
// after a run, Stop, closing with and without a saved report, the hidden
// service gestures, the device row, the menu bar above the picture, the
// language menu and the help pages; each run's record sent to the history
// store and saved beside the report, and the History window.
//
// The virtual bench is switched off, so the device list holds only the
// artificial devices a test adds (types 2, 3, 4, 5, ... in turn). Without
// the family libraries every start runs the missing-device suite, which asks
// the person to connect the instrument and then fails.

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "DeviceListWidget.h"
#include "DeviceManager.h"
#include "HistoryStore.h"
#include "HistoryWindow.h"
#include "MainWindow.h"
#include "RecordFile.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Receives the pages the window hands to the desktop.
class PageCatcher : public QObject
{
    Q_OBJECT

public:
    // The URLs, in the order the desktop services handed them over.
    QList<QUrl> opened;

public slots:
    // Called by name: setUrlHandler is given "Open", so this slot must keep that name.
    void Open(const QUrl& url) { opened.append(url); }
};

class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // A new window for every test, made in init and dropped in cleanup.
    std::unique_ptr<MainWindow> window;
    QTemporaryDir history; // the runs' store and queue: never the person's

    // A record as a run hands it over.
    static Kalvex::History::RunRecord Record(const QString& uid)
    {
        Kalvex::History::RunRecord record;
        record.uid = uid;
        record.started = QDateTime(QDate(2026, 12, 9), QTime(8, 15), Qt::UTC);
        record.ended = record.started.addSecs(90);
        record.suite = "Tavio Tests";
        record.outcome = "PASS";
        record.instrument.family = "Tavio";
        // This serial is what the store test and the tile history test look for.
        record.instrument.serial = "1234567";
        return record;
    }

    void NewWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Delivers the events posted while the window was built and shown, so their work is done
        // before the test goes on.
        QCoreApplication::sendPostedEvents();
    }

    // These helpers find children by object name and return null when none matches.
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
    QWidget* Widget(const char* name) const { return window->findChild<QWidget*>(name); }
    QLabel* Label(const char* name) const { return window->findChild<QLabel*>(name); }
    QProgressBar* Bar(const char* name) const { return window->findChild<QProgressBar*>(name); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(name); }
    // Finds the first DeviceListWidget child, whatever its name.
    DeviceListWidget* DeviceList() const { return window->findChild<DeviceListWidget*>(); }

    // Adds devices and waits for the list to paint them, which chooses the
    // last one when nothing was chosen.
    void AddDevices(int count)
    {
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(window->Manager(), "AddArtificialDevice");
        // The list chooses its tile when it paints, so this polls with QTRY's default timeout
        // until some tile is chosen; if a tile was already chosen, it returns at once.
        QTRY_VERIFY(DeviceList()->CurrentIndex() >= 0);
    }

    void ChooseTile(int index)
    {
        // The point is index * ItemWidth + 40 across and 40 down in the list's own coordinates;
        // the list is not scrolled, so this suits the first visible tiles.
        QTest::mouseClick(DeviceList(), Qt::LeftButton, {},
                          QPoint(index * DeviceListWidget::ItemWidth + 40, 40));
        QCOMPARE(DeviceList()->CurrentIndex(), index);
    }

    // Starts a run on the chosen device; it waits at the missing-device
    // message until the test answers it.
    void StartRunAndWaitForQuestion()
    {
        Action("startAction")->trigger();
        // The running state is set during the trigger itself, before the suite reaches its
        // question.
        QVERIFY(window->IsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(AppTest::VisibleMessageBox() != nullptr, 10000);
    }

    void AnswerAndWaitForEnd()
    {
        // Ok lets the missing-device suite go on to its failure, and the run then ends within ten
        // seconds.
        AppTest::VisibleMessageBox()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsRunning(), 10000);
    }

    void VerifyIdleCommands()
    {
        // Start, as button and as action, is enabled exactly when the manager lists a device; Stop
        // is hidden and disabled, and About, Language and Help are open again.
        const bool devices = !window->Manager()->Devices().isEmpty();
        QCOMPARE(Widget("buttonStart")->isEnabled(), devices);
        QVERIFY(Action("startAction")->isVisible());
        QCOMPARE(Action("startAction")->isEnabled(), devices);
        QVERIFY(!Action("stopAction")->isVisible());
        QVERIFY(!Action("stopAction")->isEnabled());
        QVERIFY(Action("aboutAction")->isEnabled());
        QVERIFY(Menu("languageMenu")->isEnabled());
        QVERIFY(Menu("helpMenu")->isEnabled());
    }

private slots:
    void initTestCase()
    {
        qputenv("KALVEX_BENCH_LIBRARY", "none");
        QStandardPaths::setTestModeEnabled(true);
        // Runs and queued records go to the temporary folder for the whole test case.
        AppTest::KeepHistoryIn(history.path());
    }

    void init()
    {
        QSettings().clear();
        // English is stored so that the texts compared below, such as "Overall test" and "&File",
        // come out in English.
        QSettings().setValue(Kalvex::SettingsKey::Language, "en");
        AppTest::KeepUpdateCheckLocal();
        // The queued first listening empties the list before devices come.
        NewWindow();
    }

    void cleanup()
    {
        // A test that failed midway may leave a question open; rejecting it lets a run move on.
        if (QMessageBox* box = AppTest::VisibleMessageBox())
            box->reject();
        if (window && window->IsRunning()) {
            // A running suite either asks again or ends; after one more rejection, the window is
            // destroyed only once it is idle.
            QTRY_VERIFY_WITH_TIMEOUT(AppTest::VisibleMessageBox() != nullptr || !window->IsRunning(), 10000);
            if (QMessageBox* box = AppTest::VisibleMessageBox())
                box->reject();
            QTRY_VERIFY_WITH_TIMEOUT(!window->IsRunning(), 10000);
        }
        window.reset();
    }

    void startIsDisabledWithoutDevices()
    {
        QVERIFY(!Action("startAction")->isEnabled());
        QVERIFY(!Widget("buttonStart")->isEnabled());
        QVERIFY(!Action("saveLogAction")->isEnabled());
        QVERIFY(!Action("stopAction")->isVisible());

        // A double click on the empty row starts nothing either.
        QTest::mouseDClick(DeviceList(), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(!window->IsRunning());

        AddDevices(1);
        // Start follows the device list at once, both when a device is added and when one is
        // removed.
        QVERIFY(Action("startAction")->isEnabled());
        QVERIFY(Widget("buttonStart")->isEnabled());
        QMetaObject::invokeMethod(window->Manager(), "RemoveArtificialDevice");
        QVERIFY(!Action("startAction")->isEnabled());
    }

    void commandsDuringAndAfterARun()
    {
        AddDevices(1);
        QCOMPARE(DeviceList()->CurrentIndex(), 0);
        StartRunAndWaitForQuestion();

        QVERIFY(!Widget("buttonStart")->isEnabled());
        QVERIFY(Action("stopAction")->isVisible());
        QVERIFY(Action("stopAction")->isEnabled());
        QVERIFY(!Action("startAction")->isVisible());
        // While the run goes on, saving, About and the Service, Language and Help menus are all
        // closed to the person.
        for (const char* name : {"saveLogAction", "aboutAction"})
            QVERIFY2(!Action(name)->isEnabled(), name);
        for (const char* name : {"serviceMenu", "languageMenu", "helpMenu"})
            QVERIFY2(!Menu(name)->isEnabled(), name);
        // The log shows the run's user text as it grows.
        QTRY_VERIFY(window->findChild<QTextEdit*>("logView")->toPlainText().contains("No Tavio"));
        // A second start while running is ignored.
        window->StartTest(2, QString());
        // StartTest while running returns without touching the run under way.
        QVERIFY(window->IsRunning());

        AnswerAndWaitForEnd();
        VerifyIdleCommands();
        QVERIFY(Action("saveLogAction")->isEnabled());
        QVERIFY(!Label("resultPicture")->pixmap().isNull());
        // A maximum of 1000 is the idle scale; during an abort it is 0.
        QCOMPARE(Bar("overallBar")->maximum(), 1000);
        QCOMPARE(Label("overallLabel")->text(), QString("Overall test"));
        QVERIFY(window->findChild<QTextEdit*>("logView")->toPlainText().contains("*** FAIL ***"));
        // A run's report counts as unsaved until the person saves it.
        QVERIFY(!window->Report().IsSaved());
        // The devices are listed anew.
        QTRY_VERIFY(window->Manager()->Devices().isEmpty());
    }

    void stopRequest_data()
    {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("Stop command") << false;
        QTest::newRow("stop request of a dialog") << true;
    }

    void stopRequest()
    {
        QFETCH(bool, fromDialog);
        AddDevices(1);
        StartRunAndWaitForQuestion();
        // The posted event takes the path of a dialog's stop request; Qt owns the posted event and
        // deletes it after delivery.
        if (fromDialog)
            QCoreApplication::postEvent(window.get(), new QEvent(QEvent::Type(MainWindow::StopRequestEvent)));
        else
            Action("stopAction")->trigger();
        QTRY_COMPARE(Label("statusLabel")->text(), QString("Aborting..."));
        // A maximum of 0 turns both bars into busy indicators while the abort goes on.
        QCOMPARE(Bar("overallBar")->maximum(), 0);
        QCOMPARE(Bar("singleBar")->maximum(), 0);

        // The suite still waits at its question, so the abort completes only after the question is
        // answered.
        AnswerAndWaitForEnd();
        QVERIFY(!Label("resultPicture")->pixmap().isNull());
        QCOMPARE(Bar("overallBar")->maximum(), 1000);
        QVERIFY(window->findChild<QTextEdit*>("logView")->toPlainText().contains("*** ABORT ***"));
    }

    void stopWhileIdleChangesNothing()
    {
        const QString status = Label("statusLabel")->text();
        window->StopTest();
        // Any stop event the call posted is delivered before the status is compared.
        QCoreApplication::sendPostedEvents(window.get());
        QCOMPARE(Label("statusLabel")->text(), status);
        QCOMPARE(Bar("overallBar")->maximum(), 1000);
    }

    void closingWithASavedLogCloses()
    {
        // A fresh window has nothing unsaved, so it closes without asking.
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
    }

    void closingWithUnsavedLogAndNoCloses()
    {
        // Logged text marks the report as unsaved.
        window->Log("user text\n", "developer text\n");
        QString question;
        // The answer is set up before close because the question is modal; the question's text is
        // captured for the check.
        AppTest::AnswerNextMessageBox(QMessageBox::No, &question);
        QVERIFY(window->close());
        QVERIFY(question.contains("Test report was not saved"));
        QVERIFY(!window->isVisible());
    }

    void closingWithYesWaitsForTheReport()
    {
        QTemporaryDir dir;
        window->Log("user text\n", "developer text\n");

        // Yes, then the file dialog is cancelled: the window stays.
        AppTest::AnswerNextMessageBox(QMessageBox::Yes);
        // With Yes, the close is refused at once and the window waits for the file dialog.
        QVERIFY(!window->close());
        QTRY_VERIFY(AppTest::VisibleFileDialog() != nullptr);
        AppTest::VisibleFileDialog()->reject();
        QTRY_VERIFY(AppTest::VisibleFileDialog() == nullptr);
        QVERIFY(window->isVisible());

        // A save from the menu afterwards does not close the window.
        window->SaveLogFile(dir.filePath("menu.log"));
        // The close request ended with the cancelled dialog, so this save leaves the window open.
        QVERIFY(window->isVisible());
        // New text makes the report unsaved again for the next close.
        window->Log("more\n", "more\n");

        // Yes again, and a file: the report is written, then the window closes.
        AppTest::AnswerNextMessageBox(QMessageBox::Yes);
        QVERIFY(!window->close());
        QTRY_VERIFY(AppTest::VisibleFileDialog() != nullptr);
        QFileDialog* dialog = AppTest::VisibleFileDialog();
        // The dialog proposes a file name ending in .log.
        QVERIFY(dialog->selectedFiles().value(0).endsWith(".log"));
        const QString path = dir.filePath("report.log");
        dialog->selectFile(path);
        // accept is a slot of the dialog, so it can be called by name.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(QFile::exists(path));
        QVERIFY(window->Report().IsSaved());
        // The folder of the saved report, not the file itself, is remembered as the save path.
        QCOMPARE(QSettings().value(Kalvex::SettingsKey::SavePath).toString(), QFileInfo(path).absolutePath());
    }

    void failedSaveForClosingKeepsWindowAndLog()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("reports");
        QVERIFY(QDir().mkpath(folder));
        window->Log("user text\n", "developer text\n");
        AppTest::AnswerNextMessageBox(QMessageBox::Yes);
        QVERIFY(!window->close());
        QTRY_VERIFY(AppTest::VisibleFileDialog() != nullptr);

        // The chosen folder goes away before the report is written.
        const QString path = folder + "/report.log";
        AppTest::VisibleFileDialog()->selectFile(path);
        // The folder is removed after it is chosen and before the dialog is accepted, so the write
        // has to fail.
        QVERIFY(QDir(folder).removeRecursively());
        QMetaObject::invokeMethod(AppTest::VisibleFileDialog(), "accept");
        QTRY_VERIFY(AppTest::VisibleMessageBox() != nullptr);
        QMessageBox* error = AppTest::VisibleMessageBox();
        // The error names the path with the platform's own separators.
        QVERIFY2(error->informativeText().contains(QDir::toNativeSeparators(path)),
                 qPrintable(error->informativeText()));
        error->accept();
        QVERIFY(window->isVisible());
        QVERIFY(!window->Report().IsSaved());
        QVERIFY(QSettings().value("savePath").toString() != folder); // never offered again

        // The next save, from the menu, does not close the window either.
        window->SaveLogFile(dir.filePath("report.log"));
        QVERIFY(window->isVisible());
        QVERIFY(window->Report().IsSaved());
        // After a good save, the folder of that report is stored.
        QCOMPARE(QSettings().value("savePath").toString(), QFileInfo(dir.filePath("report.log")).absolutePath());
    }

    void recordsGoToTheStore_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("store"); // where the record lands; empty: it waits
        QTest::newRow("variable") << "a.sqlite" << "" << "a.sqlite";
        QTest::newRow("setting") << "" << "b.sqlite" << "b.sqlite";
        QTest::newRow("variable over setting") << "a.sqlite" << "b.sqlite" << "a.sqlite";
        // not-a-folder is a plain file, so no store can be made under it and the record waits in
        // the queue.
        QTest::newRow("store away") << "not-a-folder/c.sqlite" << "" << "";
    }

    void recordsGoToTheStore()
    {
        QFETCH(QString, variable);
        QFETCH(QString, setting);
        QFETCH(QString, store);
        QTemporaryDir folder;
        // The blocker file makes not-a-folder exist as a file.
        QFile blocker(folder.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // The variables are restored right after NewWindow, so the window must take them up while
        // it is built.
        const QByteArray kept = qgetenv("KALVEX_HISTORY");
        const QByteArray keptQueue = qgetenv("KALVEX_HISTORY_QUEUE");
        // A row with no variable leaves it empty, so the setting alone decides.
        qputenv("KALVEX_HISTORY", variable.isEmpty() ? QByteArray() : folder.filePath(variable).toLocal8Bit());
        qputenv("KALVEX_HISTORY_QUEUE", folder.filePath("queue").toLocal8Bit());
        QSettings().setValue(Kalvex::SettingsKey::HistoryStore, setting.isEmpty() ? "" : folder.filePath(setting));
        window.reset();
        NewWindow();
        qputenv("KALVEX_HISTORY", kept);
        qputenv("KALVEX_HISTORY_QUEUE", keptQueue);

        // Delivered carries two counts, records stored and records left waiting: 1 and 0 when the
        // store takes the record, 0 and 1 when the record waits.
        QSignalSpy delivered(&window->HistorySender(), &Kalvex::History::RecordSender::Delivered);
        // When the store is away, the window logs where the record waits, and the test expects
        // that message.
        if (store.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("the history store is away; the record of run "
                                                               "record-1 waits in .*queue"));
        QElapsedTimer handing;
        handing.start();
        window->KeepRecord(Record("record-1"));
        // KeepRecord hands the record on and returns within a second; delivery happens later and
        // is awaited through Delivered.
        QVERIFY2(handing.elapsed() < 1000, "the window waited for the store");
        QVERIFY(delivered.wait(10000));
        QCOMPARE(delivered.at(0).at(0).toInt(), store.isEmpty() ? 0 : 1);
        QCOMPARE(delivered.at(0).at(1).toInt(), store.isEmpty() ? 1 : 0);
        // A waiting record is kept as one .json file in the queue folder.
        QCOMPARE(QDir(folder.filePath("queue")).entryList({"*.json"}, QDir::Files).size(), store.isEmpty() ? 1 : 0);
        // The window keeps the record as its last one whether or not the store took it.
        QCOMPARE(window->LastRecord().uid, QString("record-1"));
        if (store.isEmpty())
            return;
        // The store is opened afresh to check that the run landed with its serial.
        Kalvex::History::HistoryStore written(folder.filePath(store));
        QString error;
        QVERIFY2(written.Open(&error), qPrintable(error));
        const auto runs = written.Runs({}, &error);
        QCOMPARE(int(runs.size()), 1);
        QCOMPARE(runs.front().serial, QString("1234567"));
    }

    void theRecordIsSavedBesideTheReport_data()
    {
        QTest::addColumn<bool>("afterARun");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("recordFails"); // a folder stands where the record goes
        QTest::newRow("log") << true << "Tavio_1234567.log" << "Tavio_1234567.json" << false;
        QTest::newRow("no suffix") << true << "report" << "report.json" << false;
        QTest::newRow("two suffixes") << true << "report.2026.txt" << "report.2026.json" << false;
        // Only the last suffix is replaced; a report already named .json gets a second one, so the
        // record never overwrites the report.
        QTest::newRow("report named json") << true << "report.json" << "report.json.json" << false;
        QTest::newRow("record cannot be written") << true << "report.log" << "report.json" << true;
        QTest::newRow("before any run") << false << "report.log" << "" << false;
    }

    void theRecordIsSavedBesideTheReport()
    {
        QFETCH(bool, afterARun);
        QFETCH(QString, report);
        QFETCH(QString, record);
        QFETCH(bool, recordFails);
        QTemporaryDir dir;
        const QString reportPath = dir.filePath(report);
        // BesideReport only computes a path; for the row before any run it still gives
        // report.json, though nothing is written there.
        QCOMPARE(Kalvex::History::RecordFile::BesideReport(reportPath), dir.filePath(record.isEmpty() ? "report.json" : record));
        // A folder with the record's name stands where the record file would go.
        if (recordFails)
            QVERIFY(QDir(dir.path()).mkdir(record));
        window->Log("user text\n", "developer text\n");
        if (afterARun)
            window->KeepRecord(Record("saved-run"));

        QString error;
        // The report is saved even when the record cannot be, and the failure shows only in error.
        QVERIFY(window->SaveReport(reportPath, &error));
        QVERIFY(window->Report().IsSaved());
        QVERIFY(QFile::exists(reportPath));
        QCOMPARE(!error.isEmpty(), recordFails);
        // After a run whose record can be written there are two files, report and record;
        // otherwise there is only the report. Hidden files are counted too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), afterARun && !recordFails ? 2 : 1);
        if (recordFails) {
            // The person learns of it in the save's message; the report stays.
            window->SaveLogFile(reportPath);
            // Saving again through the menu shows the record's failure in a message that names the
            // record file.
            QTRY_VERIFY(AppTest::VisibleMessageBox() != nullptr);
            QVERIFY(AppTest::VisibleMessageBox()->text().contains("record"));
            QVERIFY(AppTest::VisibleMessageBox()->informativeText().contains(record));
            QVERIFY(window->Report().IsSaved());
            return;
        }
        if (!afterARun)
            return;
        QFile written(dir.filePath(record));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const auto read = Kalvex::History::RunRecord::FromJsonText(written.readAll(), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->uid, QString("saved-run"));
        // The record carries the same report text as the saved report.
        QCOMPARE(read->report, window->Report().ReportText());
    }

    void historyWindowIsOneAndFollowsTheTile()
    {
        // A run on the first tile; its record names the instrument.
        AddDevices(2);
        ChooseTile(0);
        StartRunAndWaitForQuestion();
        AnswerAndWaitForEnd();
        window->KeepRecord(Record("tile-run"));
        // The finished run empties the list, so two devices are added again for the history
        // checks.
        QTRY_COMPARE(window->Manager()->Devices().size(), 0);
        AddDevices(2);

        Action("historyAction")->trigger();
        auto* history = window->findChild<HistoryWindow*>();
        QVERIFY(history && history->isVisible());
        history->close();
        Action("historyAction")->trigger();
        // A second trigger reuses and shows the closed window instead of making another.
        QCOMPARE(window->findChildren<HistoryWindow*>().size(), 1);
        QVERIFY(history->isVisible());

        // A tile never tested lists its family's runs; a tested one its own.
        ChooseTile(1);
        QVERIFY(Action("tileHistoryAction")->isEnabled());
        Action("tileHistoryAction")->trigger();
        QVERIFY(history->findChild<QLineEdit*>("historySerial")->text().isEmpty());
        ChooseTile(0);
        Action("tileHistoryAction")->trigger();
        QCOMPARE(history->findChild<QLineEdit*>("historySerial")->text(), QString("1234567"));
        QCOMPARE(window->findChildren<HistoryWindow*>().size(), 1);
    }

    void closingDuringARunIsRefused()
    {
        AddDevices(1);
        StartRunAndWaitForQuestion();
        // Close is refused while a run is going on, without any question about the report.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        AnswerAndWaitForEnd();
    }

    void serviceGestures_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("lampTest");
        // A plain left click shows the service commands; with a modifier, it shows nothing.
        QTest::newRow("left click") << Qt::LeftButton << Qt::KeyboardModifiers() << true << false;
        QTest::newRow("left click with Shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false
                                               << false;
        QTest::newRow("right click") << Qt::RightButton << Qt::KeyboardModifiers() << false << false;
        QTest::newRow("right click with Ctrl") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                               << false << false;
        // Only a right click with both Ctrl and Alt shows the lamp test and turns on the device
        // list's tool tips.
        QTest::newRow("right click with Ctrl and Alt")
            << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false << true;
    }

    void serviceGestures()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, service);
        QFETCH(bool, lampTest);
        QVERIFY(!Menu("serviceMenu")->menuAction()->isVisible());

        QTest::mouseClick(Label("statusLabel"), button, modifiers, QPoint(10, 5));
        QCOMPARE(Action("restoreAction")->isVisible(), service);
        QCOMPARE(Action("whiteTransferAction")->isVisible(), service);
        QCOMPARE(Action("lampTestAction")->isVisible(), lampTest);
        QCOMPARE(DeviceList()->ToolTipsEnabled(), lampTest);
        // The service menu shows when either gesture gave it a visible action.
        QCOMPARE(Menu("serviceMenu")->menuAction()->isVisible(), service || lampTest);
    }

    void serviceCommandsFollowTheChosenDevice_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("tavioCommands");
        QTest::addColumn<bool>("whiteTransfer");
        // Artificial devices come as Vistro, Gantro, Gantro with Tavio, Dialto.
        QTest::newRow("Vistro") << 0 << true << false;
        QTest::newRow("Gantro") << 1 << false << true;
        QTest::newRow("Gantro with Tavio") << 2 << false << true;
        QTest::newRow("Dialto") << 3 << false << false;
    }

    void serviceCommandsFollowTheChosenDevice()
    {
        QFETCH(int, tile);
        QFETCH(bool, tavioCommands);
        QFETCH(bool, whiteTransfer);
        QTest::mouseClick(Label("statusLabel"), Qt::LeftButton);
        // Both gestures come first, so every service command is visible and only its enabled state
        // is left to the chosen device.
        QTest::mouseClick(Label("statusLabel"), Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
        AddDevices(4);
        // With four tiles the row is wider than its area, so the tile is scrolled into view before
        // the click.
        window->findChild<QScrollArea*>("deviceArea")->ensureVisible(tile * 96 + 48, 50);
        QTest::mouseClick(DeviceList(), Qt::LeftButton, {}, QPoint(tile * DeviceListWidget::ItemWidth + 40, 40));
        QCOMPARE(DeviceList()->CurrentIndex(), tile);
        QCOMPARE(Action("restoreAction")->isEnabled(), tavioCommands);
        QCOMPARE(Action("lampTestAction")->isEnabled(), tavioCommands);
        QCOMPARE(Action("whiteTransferAction")->isEnabled(), whiteTransfer);
    }

    void deviceRowMakesRoomForTheScrollBar()
    {
        auto* area = window->findChild<QScrollArea*>("deviceArea");
        AddDevices(3);
        // Three tiles fit without a scroll bar.
        QCOMPARE(area->height(), DeviceListWidget::ItemHeight);
        AddDevices(1);
        // The fourth tile brings the horizontal scroll bar and the area grows by 10 in height; the
        // change is in place as soon as AddDevices returns, because a tile was already chosen and
        // its wait ends at once.
        QCOMPARE(area->height(), DeviceListWidget::ItemHeight + 10);
        // The area's top-left corner stays where it was.
        QCOMPARE(area->geometry().topLeft(), QPoint(76, 36));
        QMetaObject::invokeMethod(window->Manager(), "RemoveArtificialDevice");
        QCOMPARE(area->height(), DeviceListWidget::ItemHeight);
    }

    void pictureSitsBelowTheMenuBar()
    {
        QWidget* background = Widget("background");
        const int menuHeight = window->menuBar()->height();
        QVERIFY(menuHeight > 0);
        QCOMPARE(background->mapTo(window.get(), QPoint(0, 0)), QPoint(0, menuHeight));
        // The window is exactly the picture plus the menu bar, no wider and no taller.
        QCOMPARE(window->height(), background->height() + menuHeight);
        QCOMPARE(window->width(), background->width());
        // Controls keep the picture's coordinates.
        QCOMPARE(Label("statusLabel")->geometry(), QRect(QPoint(160, 165), QPoint(659, 181)));
        // A QRect built from two corners counts both ends: the status label is 659 - 160 + 1 = 500
        // wide and 17 high, and the Start button is 115 - 77 + 1 = 39 wide and 27 high.
        QCOMPARE(Widget("buttonStart")->geometry(), QRect(QPoint(77, 158), QPoint(115, 184)));
        QCOMPARE(Widget("logView")->geometry(), QRect(QPoint(76, 285), QPoint(661, 536)));
    }

    void languageMenuSwitchesTheWholeWindow()
    {
        QMenu* menu = Menu("languageMenu");
        QVERIFY(menu->actions().size() >= 2);
        // English comes first in the menu and is checked at start, as init stored it.
        QCOMPARE(menu->actions().first()->data().toString(), QString("en"));
        QVERIFY(menu->actions().first()->isChecked());
        QAction* german = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->data().toString() == "de")
                german = action;
        }
        QVERIFY(german);
        QCOMPARE(german->text(), QString("Deutsch"));

        german->trigger();
        // Polled, because the switch reaches the titles after the trigger returns.
        QTRY_COMPARE(Menu("fileMenu")->title(), QString("&Datei"));
        QVERIFY(german->isChecked());
        QCOMPARE(QSettings().value(Kalvex::SettingsKey::Language).toString(), QString("de"));
        QVERIFY(Action("startAction")->text() != QString("&Start Test"));
        QVERIFY(Label("statusLabel")->text().startsWith("Willkommen"));
        // After the switch, the English text that lists the supported instruments is no longer in
        // the log.
        QVERIFY(!window->findChild<QTextEdit*>("logView")->toPlainText().contains("Supported instruments"));
        // The menu bar may change its height with the language: the picture follows.
        QCOMPARE(window->height(), Widget("background")->height() + window->menuBar()->height());

        // Switching back to English restores the menu texts and the stored code.
        menu->actions().first()->trigger();
        QTRY_COMPARE(Menu("fileMenu")->title(), QString("&File"));
        QCOMPARE(Action("startAction")->text(), QString("&Start Test"));
        QCOMPARE(QSettings().value(Kalvex::SettingsKey::Language).toString(), QString("en"));
    }

    void helpAndSupportPages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("help");
        QTest::newRow("English") << "en" << "Help/Help_en.html";
        QTest::newRow("German") << "de" << "Help/Help_de.html";
        // With no French pages, the help falls back to the English page.
        QTest::newRow("no pages in that language") << "fr" << "Help/Help_en.html";
    }

    void helpAndSupportPages()
    {
        QFETCH(QString, language);
        QFETCH(QString, help);
        PageCatcher catcher;
        // Every file URL the window opens through QDesktopServices goes to the catcher instead of
        // the desktop.
        QDesktopServices::setUrlHandler("file", &catcher, "Open");
        // Stored directly: the help page follows the stored language when Help is triggered, with
        // no switch through the menu.
        QSettings().setValue(Kalvex::SettingsKey::Language, language);
        Action("helpAction")->trigger();
        QTest::mouseClick(Widget("buttonSupport"), Qt::LeftButton, {}, QPoint(5, 5));
        // Removed before the checks, so a failing check cannot leave the handler installed.
        QDesktopServices::unsetUrlHandler("file");

        QCOMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened.at(0), QUrl::fromLocalFile(QDir::current().absoluteFilePath(help)));
        QVERIFY(QFile::exists(catcher.opened.at(1).toLocalFile()));
        // The support page is the English one whatever the language.
        QVERIFY(catcher.opened.at(1).toLocalFile().endsWith("Help/Support_en.html"));
        // Neither page brings up an error message.
        QVERIFY(AppTest::VisibleMessageBox() == nullptr);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
