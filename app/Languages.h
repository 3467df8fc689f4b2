#pragma once

#include <QList>
#include <QString>

class QTranslator;

namespace Kalvex {

// The user-interface languages: Translations/Kalvex_<code>.qm below the
// current directory (the application directory). Each file describes itself
// in the context "Language": "My locale" is its code, "My language" the
// language's own name, the label of its menu entry.
class Languages
{
public:
    struct Entry
    {
        QString code;
        QString label;
    };

    // The absolute path of the "Translations" folder.
    static QString Directory();
    // The system locale as "language_COUNTRY", e.g. "de_AT".
    static QString SystemLocaleName();

    // Loads "Kalvex_" + language into translator. A code with a country part
    // falls back to the file of the language alone ("de_AT" -> Kalvex_de.qm).
    static bool Load(QTranslator& translator, const QString& language);

    // Chooses the language at start-up: the stored one, else the system
    // locale ("zh_HK" reads as "zh_TW"); installs translator when a file was
    // found and stores the code that file declares, or "en" without one.
    // Returns the stored code.
    static QString SelectAtStartup(QTranslator& translator, const QString& systemLocale = SystemLocaleName());

    // The languages to offer, English first, the others in directory order.
    static QList<Entry> Available();

    // Qt's own texts (standard buttons, file dialogs, key names) in the
    // language, from Qt's translations when the system has them; replaces
    // the previous language's.
    static void InstallQtTranslation(const QString& language);

    // The start-up translator stays installed until a language is chosen
    // from the menu; then the window's translator alone decides, so no text
    // of the previous language shows through where the new file is silent.
    static void RemoveStartupTranslator();

private:
    static QTranslator* startupTranslator;
};

} // namespace Kalvex
