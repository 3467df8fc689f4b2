/*
 * Finds, loads and installs the user-interface translations and Qt's own translations, and lists
 * the languages on offer. At start-up SelectAtStartup picks the stored or system language,
 * installs a start-up translator and stores the code the loaded file declares. A later menu choice
 * calls RemoveStartupTranslator, so that only the caller's own translator stays installed.
 * InstallQtTranslation keeps a single Qt translator of its own, swapping it for each new language.
 */
#include "Languages.h"

#include "AppLog.h"
#include "AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace Kalvex {

namespace {
const QString kFilePrefix = QStringLiteral("Kalvex_");
const QString kFileSuffix = QStringLiteral(".qm");
// Every translation file describes itself with these two entries.
const char* const kMyLocale = QT_TRANSLATE_NOOP("Language", "My locale");
const char* const kMyLanguage = QT_TRANSLATE_NOOP("Language", "My language");

// The file's own code: the translation of "My locale", "en" when the file
// is missing or does not say.
QString DeclaredCode(const QTranslator& translator)
{
    // An empty translator, such as one whose file failed to load, returns an empty string here, so
    // the code falls back to "en".
    const QString code = translator.translate("Language", kMyLocale);
    return code.isEmpty() || code == kMyLocale ? QStringLiteral("en") : code;
}
} // namespace

QTranslator* Languages::startupTranslator = nullptr;

QString Languages::Directory()
{
    return QDir::current().absoluteFilePath("Translations");
}

QString Languages::SystemLocaleName()
{
    return QLocale::system().name();
}

bool Languages::Load(QTranslator& translator, const QString& language)
{
    // QTranslator::load strips the part after the last underscore when no exact file exists, which
    // gives the country fallback: "de_AT" tries Kalvex_de_AT.qm, then Kalvex_de.qm.
    return translator.load(kFilePrefix + language, Directory());
}

QString Languages::SelectAtStartup(QTranslator& translator, const QString& systemLocale)
{
    // Hong Kong reads traditional Chinese, which the Taiwan file carries.
    const QString locale = systemLocale == "zh_HK" ? QStringLiteral("zh_TW") : systemLocale;
    // The stored language wins; the system locale is only the default when nothing is stored yet.
    QSettings settings;
    const QString language = settings.value(SettingsKey::Language, locale).toString();
    if (Load(translator, language)) {
        QCoreApplication::installTranslator(&translator);
        startupTranslator = &translator;
    } else {
        qCInfo(lcApp) << "No translation for" << language << "in" << Directory();
    }
    const QString code = DeclaredCode(translator);
    // The declared code is stored rather than the one asked for, e.g. a stored "de_AT" answered by
    // Kalvex_de.qm that declares "de" is stored as "de".
    settings.setValue(SettingsKey::Language, code);
    InstallQtTranslation(code);
    return code;
}

void Languages::InstallQtTranslation(const QString& language)
{
    // One translator for the life of the program: each call removes the previous one before
    // loading the next, so two languages of Qt's texts never stack.
    static std::unique_ptr<QTranslator> qtTranslator;
    if (qtTranslator)
        QCoreApplication::removeTranslator(qtTranslator.get());
    qtTranslator = std::make_unique<QTranslator>();
    if (qtTranslator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator.get());
}

QList<Languages::Entry> Languages::Available()
{
    // The listing also holds "." and ".." and any other file; the prefix and suffix test below
    // skips them.
    QStringList names = QDir(Directory()).entryList();
    const QString english = kFilePrefix + "en" + kFileSuffix;
    // removeAll returns how many it took out, so English moves to the front only when its file
    // exists.
    if (names.removeAll(english) > 0)
        names.prepend(english);

    QList<Entry> entries;
    for (const QString& name : names) {
        if (!name.startsWith(kFilePrefix) || !name.endsWith(kFileSuffix))
            continue;
        QTranslator translator;
        if (!translator.load(name, Directory()))
            continue;
        Entry entry;
        // The code is the name between prefix and suffix, e.g. "Kalvex_de_AT.qm" (7-letter prefix,
        // 3-letter suffix) gives "de_AT".
        entry.code = name.mid(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
        entry.label = translator.translate("Language", kMyLanguage);
        if (entry.label.isEmpty())
            entry.label = entry.code;
        entries.append(entry);
    }
    return entries;
}

void Languages::RemoveStartupTranslator()
{
    // The pointer is cleared, so a second call, from any later menu choice, does nothing.
    if (startupTranslator) {
        QCoreApplication::removeTranslator(startupTranslator);
        startupTranslator = nullptr;
    }
}

} // namespace Kalvex
