// Renders the main window (idle with the bench's instruments, after a failed
// run) and the About dialog to PNG files in <build>/screenshots, so that a
// person can look at them.

#include "AboutDialog.h"
#include "AppTestSupport.h"
#include "DeviceManager.h"
#include "DeviceTypes.h"
#include "MainWindow.h"

#include "AppSettings.h"

#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class ScreenshotTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir history;
    QDir output;

    void Save(QWidget* widget, const QString& name)
    {
        const QString path = output.filePath(name);
        QVERIFY2(widget->grab().save(path), qPrintable(path));
        qInfo().noquote() << "Wrote" << QDir::toNativeSeparators(path);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        AppTest::KeepUpdateCheckLocal();
        AppTest::KeepHistoryIn(history.path());
        output = QDir(QCoreApplication::applicationDirPath() + "/../screenshots");
        QVERIFY(output.mkpath("."));
    }

    void mainWindowIdleWithDevices_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    void mainWindowIdleWithDevices()
    {
        QFETCH(QString, language);
        QSettings().setValue(Kalvex::SettingsKey::Language, language);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The default bench lists six instruments.
        QTRY_VERIFY_WITH_TIMEOUT(window.Manager()->Devices().size() >= 6, 10000);
        QTest::qWait(100);
        Save(&window, QString("MainWindow-idle-%1.png").arg(language));
    }

    void mainWindowAfterFailedRun()
    {
        QSettings().setValue(Kalvex::SettingsKey::Language, "en");
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(window.Manager()->Devices().size() >= 6, 10000);
        // A start for an instrument that is not connected ends as a missing
        // device: the run asks the person to connect it, then fails.
        AppTest::AnswerNextMessageBox(QMessageBox::Ok);
        window.StartTest(DeviceTypes::Tavio, "/no/such/instrument");
        QTRY_VERIFY_WITH_TIMEOUT(window.IsRunning(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.Manager()->Devices().size() >= 6, 10000);
        QTest::qWait(100);
        Save(&window, "MainWindow-failed-run.png");
    }

    void aboutDialog()
    {
        AboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Save(&dialog, "About.png");
    }
};

QTEST_MAIN(ScreenshotTest)
#include "tst_screenshots.moc"
