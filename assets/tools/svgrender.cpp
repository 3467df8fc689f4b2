// Renders one SVG source of Images/ to a PNG or JPEG of a given size.
//
//   kalvex_svgrender [--library parts.svg] [--define name=value]...
//                    source.svg output.(png|jpg) WIDTHxHEIGHT
//
// The library's <defs> are copied into the source, so pictures share the
// drawings of the instruments through <use xlink:href="#tavioE"/>. Every
// "${name}" in the source is replaced by its --define value (the states of a
// picture button come from one source). Any warning of the SVG renderer is an
// error: a picture that silently loses a part must not reach the program.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int warnings = 0;

void CountWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool fromSvg = context.category && QByteArray(context.category).startsWith("qt.svg");
    if (fromSvg && type != QtDebugMsg && type != QtInfoMsg) {
        ++warnings;
        std::fprintf(stderr, "svgrender: %s\n", qPrintable(message));
    }
}

bool ReadText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "svgrender: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// Everything between the library's first <defs> and </defs>, comments left out.
QString LibraryDefinitions(QString library)
{
    library.remove(QRegularExpression("<!--.*?-->", QRegularExpression::DotMatchesEverythingOption));
    const int begin = library.indexOf("<defs>");
    const int end = library.indexOf("</defs>");
    if (begin < 0 || end < begin)
        return QString();
    return library.mid(begin + 6, end - begin - 6);
}

int Fail(const char* message)
{
    std::fprintf(stderr, "svgrender: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text in pictures needs the font machinery, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(CountWarnings);

    QStringList args = app.arguments().mid(1);
    QString libraryPath;
    QList<QPair<QString, QString>> defines;
    while (args.size() > 3) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == "--library") {
            libraryPath = value;
        } else if (option == "--define" && value.contains('=')) {
            defines.append({value.section('=', 0, 0), value.section('=', 1)});
        } else {
            return Fail("usage: kalvex_svgrender [--library file] [--define name=value]... source output WxH");
        }
    }
    if (args.size() != 3)
        return Fail("usage: kalvex_svgrender [--library file] [--define name=value]... source output WxH");
    const QString sourcePath = args.at(0);
    const QString outputPath = args.at(1);
    const QRegularExpressionMatch size = QRegularExpression("^(\\d+)x(\\d+)$").match(args.at(2));
    if (!size.hasMatch())
        return Fail("the size must read WIDTHxHEIGHT");

    QString svg;
    if (!ReadText(sourcePath, &svg))
        return 1;
    if (!libraryPath.isEmpty()) {
        QString library;
        if (!ReadText(libraryPath, &library))
            return 1;
        const QRegularExpressionMatch root = QRegularExpression("<svg\\b[^>]*>").match(svg);
        if (!root.hasMatch())
            return Fail("the source has no <svg> element");
        svg.insert(root.capturedEnd(), "<defs>" + LibraryDefinitions(library) + "</defs>");
    }
    for (const auto& define : defines)
        svg.replace("${" + define.first + "}", define.second);
    const QRegularExpressionMatch unresolved = QRegularExpression("\\$\\{[^}]*\\}").match(svg);
    if (unresolved.hasMatch()) {
        std::fprintf(stderr, "svgrender: %s: %s has no --define\n", qPrintable(sourcePath),
                     qPrintable(unresolved.captured()));
        return 1;
    }

    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid())
        return Fail("the SVG could not be parsed");

    const bool jpeg = outputPath.endsWith(".jpg", Qt::CaseInsensitive);
    QImage image(size.captured(1).toInt(), size.captured(2).toInt(), QImage::Format_ARGB32_Premultiplied);
    image.fill(jpeg ? Qt::white : Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(image.rect()));
    }
    if (warnings > 0) {
        std::fprintf(stderr, "svgrender: %s: %d warning(s)\n", qPrintable(sourcePath), warnings);
        return 1;
    }
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    if (!image.save(outputPath, nullptr, jpeg ? 92 : -1)) {
        std::fprintf(stderr, "svgrender: cannot write %s\n", qPrintable(outputPath));
        return 1;
    }
    return 0;
}
