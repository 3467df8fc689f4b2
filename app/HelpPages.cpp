/*
 * Resolves help and support page paths relative to the current folder and opens them with the
 * desktop's handler for local files. The path functions check that a translated page exists and
 * fall back to the English page. Open logs a warning on lcApp and returns false when the file is
 * missing or no program accepts it.
 */
#include "HelpPages.h"

#include "AppLog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Kalvex {

namespace {
const QString kEnglishHelp = QStringLiteral("Help/Help_en.html");
const QString kEnglishSupport = QStringLiteral("Help/Support_en.html");

bool Exists(const QString& path)
{
    return QFileInfo(HelpPages::AbsolutePath(path)).isFile();
}
} // namespace

QString HelpPages::HelpPath(const QString& language)
{
    const QString path = QString("Help/Help_%1.html").arg(language);
    // The English fallback is returned without checking that it exists; Open reports it if it is
    // missing.
    return Exists(path) ? path : kEnglishHelp;
}

QString HelpPages::SupportPath(const QString& translatedPath)
{
    // An empty translated path is not tested on disk; it goes straight to the English support
    // page.
    return !translatedPath.isEmpty() && Exists(translatedPath) ? translatedPath : kEnglishSupport;
}

QString HelpPages::AbsolutePath(const QString& path)
{
    return QDir::current().absoluteFilePath(path);
}

bool HelpPages::Open(const QString& path)
{
    const QString absolute = AbsolutePath(path);
    // The file is checked first, so a missing page gets its own warning instead of being handed to
    // the desktop.
    if (!QFileInfo(absolute).isFile()) {
        qCWarning(lcApp) << "Page not found:" << absolute;
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute))) {
        qCWarning(lcApp) << "No program opened" << absolute;
        return false;
    }
    return true;
}

} // namespace Kalvex
