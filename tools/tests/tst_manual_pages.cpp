// The manual pages render without a warning and name, in bold, every command
// and option that their program's usage names: a page cannot silently fall
// behind its program.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

namespace {

QString PagePath(const QString& page)
{
    return QDir(QStringLiteral(KALVEX_MAN_DIR)).filePath(page);
}

// The words a page sets in bold (the macros .B, .BI, .BR, .IB, .RB and \fB),
// with troff's escapes for the minus sign and fonts taken out.
QString BoldText(const QString& source)
{
    static const QRegularExpression boldMacro(R"(^\.(B|BI|BR|IB|RB)\s+(.*)$)",
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression boldSpan(R"(\\fB(.*?)(\\f[RIP]|$))", QRegularExpression::MultilineOption);
    QStringList bold;
    for (const auto& re : {boldMacro, boldSpan}) {
        for (auto it = re.globalMatch(source); it.hasNext();) {
            const auto match = it.next();
            bold << match.captured(re == boldMacro ? 2 : 1);
        }
    }
    static const QRegularExpression fontEscape(R"(\\f[BIRP]|\\c)");
    return bold.join('\n').replace(QStringLiteral("\\-"), QStringLiteral("-")).remove(fontEscape);
}

// The commands (the word after the program's name and its bracketed
// options) and the options a usage text names.
QStringList NamesOfUsage(const QString& program, const QString& usage)
{
    QSet<QString> names;
    const QRegularExpression command(QRegularExpression::escape(program) + R"((?:\s+\[[^\]]*\])*\s+([a-z][a-z-]*))");
    for (auto it = command.globalMatch(usage); it.hasNext();)
        names << it.next().captured(1);
    static const QRegularExpression option(R"((?<![\w-])(--[a-z][a-z-]*))");
    for (auto it = option.globalMatch(usage); it.hasNext();)
        names << it.next().captured(1);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

} // namespace

class TestManualPages : public QObject
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("program"); // empty: a GUI program without a usage text
        QTest::newRow("kalvex") << "kalvex.1" << QString();
        QTest::newRow("kalvex-history") << "kalvex-history.1" << "kalvex-history";
        QTest::newRow("kalvex-scenario") << "kalvex-scenario.1" << "kalvex-scenario";
    }
    void pages()
    {
        QFETCH(QString, page);
        QFETCH(QString, program);
        QFile file(PagePath(page));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString source = QString::fromUtf8(file.readAll());

        if (!program.isEmpty()) {
            QProcess usage;
            usage.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), {"--help"});
            QVERIFY(usage.waitForFinished(30000));
            const QString text = QString::fromLocal8Bit(usage.readAllStandardOutput() + usage.readAllStandardError());
            const QStringList names = NamesOfUsage(program, text);
            QVERIFY2(names.size() > 1, qPrintable("no usage from " + program + ": " + text));
            const QString bold = BoldText(source);
            QStringList missing;
            for (const QString& name : names) {
                if (!bold.contains(QRegularExpression("(?<![\\w-])" + QRegularExpression::escape(name) + "(?![\\w-])")))
                    missing << name;
            }
            QVERIFY2(missing.isEmpty(), qPrintable(page + " does not name " + missing.join(", ")));
        }

        const QString groff = QStandardPaths::findExecutable("groff");
        if (groff.isEmpty())
            QSKIP("groff is not installed: the page's rendering is not checked");
        QProcess render;
        render.start(groff, {"-man", "-ww", "-z", PagePath(page)});
        QVERIFY(render.waitForFinished(30000));
        const QByteArray warnings = render.readAllStandardError();
        QVERIFY2(render.exitCode() == 0 && warnings.isEmpty(), warnings.constData());
    }
};

QTEST_GUILESS_MAIN(TestManualPages)
#include "tst_manual_pages.moc"
