// Choosing the language: at start-up (stored code, system locale, the Hong
// Kong rule, the fallback to the language without its country, files that do
// not name themselves) and from the Language menu. Runs on translation files
// of its own (tests/languages) in a "Translations" folder of the build.

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "Languages.h"
#include "MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

using Kalvex::Languages;

namespace {
// Returns "&File" translated through whatever translators are installed, using the window's
// context and disambiguation; the test files turn it into "[code] File", so the result tells which
// file is in use, and the source text means none is.
QString FileTitle()
{
    return QCoreApplication::translate("MainWindow", "&File", "Menu title");
}
} // namespace

class LanguagesTest : public QObject
{
    Q_OBJECT

private:
    // Kept so cleanup can go back to it, because UseFolder changes the process's current
    // directory.
    QString startDirectory;

    void UseFolder(const QString& name)
    {
        // KALVEX_TEST_LANGUAGES is a path fixed at build time; Languages reads its files relative
        // to the current directory, so each test points it at one prepared folder.
        QVERIFY(QDir::setCurrent(QStringLiteral(KALVEX_TEST_LANGUAGES) + "/" + name));
    }

private slots:
    void initTestCase()
    {
        qputenv("KALVEX_BENCH_LIBRARY", "none");
        // Keeps QStandardPaths away from the person's own folders while the tests write settings.
        QStandardPaths::setTestModeEnabled(true);
        startDirectory = QDir::currentPath();
    }

    void init()
    {
        // Otherwise a language stored by one test would decide the next.
        QSettings().clear();
        AppTest::KeepUpdateCheckLocal();
    }

    void cleanup()
    {
        // Without this, one test's startup translation would still change FileTitle in the next.
        Languages::RemoveStartupTranslator();
        QDir::setCurrent(startDirectory);
    }

    void startupSelection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("expectedCode");
        QTest::addColumn<QString>("expectedTitle");
        // zh_HK has no file of its own and is sent to the zh_TW file.
        QTest::newRow("Hong Kong reads the Taiwan file") << "" << "zh_HK" << "zh_TW" << "[zh_TW] File";
        QTest::newRow("system locale with a country") << "" << "de_CH" << "de" << "[de] File";
        QTest::newRow("stored language wins") << "de" << "fr_FR" << "de" << "[de] File";
        // The country is dropped from a stored code too: de_AT is kept as de.
        QTest::newRow("stored code with a country") << "de_AT" << "en_US" << "de" << "[de] File";
        // The fr file is loaded, as the title shows, but because it does not name itself, the code
        // returned and stored is en.
        QTest::newRow("file that does not name itself") << "fr" << "de_DE" << "en" << "[fr] File";
        QTest::newRow("no file for the language") << "" << "pt_BR" << "en" << "&File";
    }

    void startupSelection()
    {
        QFETCH(QString, stored);
        QFETCH(QString, systemLocale);
        QFETCH(QString, expectedCode);
        QFETCH(QString, expectedTitle);
        UseFolder("full");
        if (!stored.isEmpty())
            QSettings().setValue(Kalvex::SettingsKey::Language, stored);

        QTranslator translator;
        QCOMPARE(Languages::SelectAtStartup(translator, systemLocale), expectedCode);
        // The chosen code is written back, so de_AT and fr above are replaced in the settings.
        QCOMPARE(QSettings().value(Kalvex::SettingsKey::Language).toString(), expectedCode);
        QCOMPARE(FileTitle(), expectedTitle);
    }

    void offeredLanguages_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("labels");
        // English leads when its file exists; each label is the language's own name.
        QTest::newRow("English first") << "full" << QStringList{"en", "de", "fr", "zh_TW"}
                                       << QStringList{"English", "Deutsch", "Français", "繁體中文"};
        QTest::newRow("without English") << "noEnglish" << QStringList{"de", "fr", "zh_TW"}
                                         << QStringList{"Deutsch", "Français", "繁體中文"};
    }

    void offeredLanguages()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, labels);
        UseFolder(folder);
        QStringList foundCodes;
        QStringList foundLabels;
        for (const Languages::Entry& entry : Languages::Available()) {
            foundCodes << entry.code;
            foundLabels << entry.label;
        }
        QCOMPARE(foundCodes, codes);
        QCOMPARE(foundLabels, labels);
    }

    void menuFollowsTheStoredLanguage()
    {
        UseFolder("full");
        QSettings().setValue(Kalvex::SettingsKey::Language, "zh_TW");
        MainWindow window;
        auto* menu = window.findChild<QMenu*>("languageMenu");
        // In the full folder the order is en, de, fr, zh_TW, so the fourth entry is the stored
        // language.
        QCOMPARE(menu->actions().size(), 4);
        QVERIFY(!menu->actions().at(0)->isChecked());
        QVERIFY(menu->actions().at(3)->isChecked());
        // Polled, because the window applies the translation after it is built.
        QTRY_COMPARE(window.findChild<QMenu*>("fileMenu")->title(), QString("[zh_TW] File"));
    }

    void switchingShowsNothingOfTheLanguageBefore()
    {
        UseFolder("full");
        QSettings().setValue(Kalvex::SettingsKey::Language, "de");
        QTranslator startup;
        QCOMPARE(Languages::SelectAtStartup(startup, "de_DE"), QString("de"));
        MainWindow window;
        QTRY_COMPARE(window.findChild<QMenu*>("fileMenu")->title(), QString("[de] File"));

        // This English file leaves "&File" to the source text.
        window.findChild<QMenu*>("languageMenu")->actions().first()->trigger();
        // The English file does not translate "&File", so the source title can appear only if the
        // German translator was taken away, not merely outranked.
        QTRY_COMPARE(window.findChild<QMenu*>("fileMenu")->title(), QString("&File"));
        QCOMPARE(QSettings().value(Kalvex::SettingsKey::Language).toString(), QString("en"));
    }
};

QTEST_MAIN(LanguagesTest)
#include "tst_languages.moc"
