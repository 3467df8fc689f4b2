// Completes the English translation source: every message without a
// translation gets its source text as translation, so the English file
// translates everything and no text of another language can show through.
//
//   kalvex_tsfill Kalvex_en.ts
//
// Works on the text lupdate wrote, so the file keeps lupdate's layout.

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: kalvex_tsfill file.ts\n");
        return 1;
    }
    QFile file(app.arguments().at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kalvex_tsfill: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    QString text = QString::fromUtf8(file.readAll());
    file.close();

    // One message: its source, whatever follows up to the translation (a
    // comment), and an empty unfinished translation. Plural messages have
    // <numerusform> children and are left for a person.
    static const QRegularExpression message(
        "(<source>([^<]*)</source>((?:(?!</message>).)*?))<translation type=\"unfinished\"></translation>",
        QRegularExpression::DotMatchesEverythingOption);
    int filled = 0;
    QString result;
    qsizetype last = 0;
    for (auto it = message.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        result += match.captured(1) + "<translation>" + match.captured(2) + "</translation>";
        last = match.capturedEnd();
        ++filled;
    }
    result += text.mid(last);

    if (filled > 0) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "kalvex_tsfill: %s\n", qPrintable(file.errorString()));
            return 1;
        }
        file.write(result.toUtf8());
    }
    std::printf("kalvex_tsfill: %d English entries completed in %s\n", filled, qPrintable(file.fileName()));
    return 0;
}
