// The translation sources against the code: lupdate reads the program's
// sources into a copy of each .ts file; every text must come out translated
// (German by a person, English by the update step), with the same
// placeholders as its source. Also the files' descriptions of themselves.

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One <message> entry of a .ts file, with the context it belongs to; unfinished is set when its
// translation element carries type="unfinished".
struct Message
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    bool unfinished = false;
};

// Streams the XML rather than loading it whole. A name element sets the current context, a message
// start element resets the record with that context, the child elements fill its fields, and the
// message end element appends it. A file that cannot be opened gives an empty list.
QList<Message> ReadTs(const QString& path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    // atEnd() is also true after a parse error, so a broken file yields only the messages read
    // before the error.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                messages.append(message);
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            // A context's name comes before its messages, so each message takes the most recently
            // read context.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{context, {}, {}, {}, false};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attribute must be read before readElementText(), which moves the reader past the
            // start element.
            message.unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            // IncludeChildElements keeps plural translations, whose text sits in child elements;
            // their forms come out joined into one string instead of causing a read error.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return messages;
}

QSet<QString> Placeholders(const QString& text)
{
    QSet<QString> found;
    // Matches %1, %L1 or %12. Because the result is a set, order and repetition are ignored: "%1
    // of %2" and "%2 von %1" count as equal.
    static const QRegularExpression placeholder("%L?\\d+");
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

void AddLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("English") << "en";
}

QString Describe(const Message& message)
{
    // The source is cut to 60 characters to keep failure listings short.
    return QString("%1: \"%2\"").arg(message.context, message.source.left(60));
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private:
    // Holds the copies, so running lupdate never rewrites the .ts files in the source tree.
    QTemporaryDir work;

    // The .ts file as lupdate makes it from today's code.
    QList<Message> Refreshed(const QString& language)
    {
        const QString source = QString(KALVEX_TS_DIR "/Kalvex_%1.ts").arg(language);
        const QString copy = work.filePath(QString("Kalvex_%1.ts").arg(language));
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier row must
        // be removed first.
        QFile::remove(copy);
        if (!QFile::copy(source, copy))
            return {};
        QProcess lupdate;
        // -no-obsolete drops entries whose source text is gone from the code, so only texts still
        // in use are checked; -locations none keeps file positions out of the output.
        lupdate.start(KALVEX_LUPDATE, {"-silent", "-locations", "none", "-no-obsolete",
                                      "@" KALVEX_SOURCES_LIST, "-ts", copy});
        // A timeout or a nonzero exit returns an empty list, which the caller's size check turns
        // into a failure.
        if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
            qWarning() << lupdate.readAllStandardError();
            return {};
        }
        return ReadTs(copy);
    }

private slots:
    void everyTextIsTranslated_data() { AddLanguageRows(); }

    void everyTextIsTranslated()
    {
        QFETCH(QString, language);
        const QList<Message> messages = Refreshed(language);
        // Without this check, an empty list from a failed copy or lupdate run would pass with
        // nothing missing.
        QVERIFY2(messages.size() > 100, "lupdate found no texts");
        QStringList missing;
        for (const Message& message : messages) {
            // New texts are added by lupdate as unfinished; an empty translation counts as missing
            // too.
            if (message.unfinished || message.translation.isEmpty())
                missing << Describe(message);
        }
        // At most 25 texts are listed, so a large backlog does not flood the output.
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QString("%1 text(s) without translation; run the update_translations target and "
                                    "translate them:\n  %2")
                                .arg(missing.size())
                                .arg(missing.mid(0, 25).join("\n  "))));
    }

    void placeholdersAreKept_data() { AddLanguageRows(); }

    void placeholdersAreKept()
    {
        QFETCH(QString, language);
        QStringList wrong;
        // Reads the .ts file as it is on disk, not the refreshed copy. Empty translations are
        // skipped here because everyTextIsTranslated already reports them.
        for (const Message& message : ReadTs(QString(KALVEX_TS_DIR "/Kalvex_%1.ts").arg(language))) {
            if (!message.translation.isEmpty() && Placeholders(message.source) != Placeholders(message.translation))
                wrong << Describe(message);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    void filesDescribeThemselves_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("German") << "de" << "Deutsch";
        QTest::newRow("English") << "en" << "English";
    }

    void filesDescribeThemselves()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QTranslator translator;
        // The directory is relative, so it is resolved against the working directory the test runs
        // in.
        QVERIFY(translator.load("Kalvex_" + language, "Translations"));
        // translate() returns an empty string when the file lacks the entry, so a missing entry
        // fails these comparisons.
        QCOMPARE(translator.translate("Language", "My locale"), language);
        QCOMPARE(translator.translate("Language", "My language"), label);
        // The path is translated per language and is checked relative to the working directory.
        const QString support = translator.translate("MainWindow", "support.html", "path to support file");
        QVERIFY2(QFile::exists(support), qPrintable(support));
        for (const char* shortcut : {"Ctrl+R", "Ctrl+S"}) {
            // shortcut[5] is the letter after "Ctrl+", so it picks the matching disambiguation.
            // Because the comment is part of the lookup, a mismatched comment returns an empty
            // string.
            const QString translated = translator.translate("MainWindow", shortcut,
                                                            shortcut[5] == 'R' ? "shortcut for command 'Start Test'"
                                                                               : "shortcut for command 'Save Log As...'");
            // An empty or unparsable translation gives an empty key sequence.
            QVERIFY2(!QKeySequence(translated).isEmpty(), qPrintable(translated));
        }
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
