#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRuntimeLibrary, "kalvex.sdk.library")

namespace Kalvex {

RuntimeLibrary::RuntimeLibrary(const QString& baseName) : baseName(baseName)
{
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(baseName);
    candidates << baseName;

    QString lastError;
    for (const QString& candidate : candidates) {
        library.setFileName(candidate);
        if (library.load()) {
            qCInfo(lcRuntimeLibrary) << "loaded" << library.fileName();
            return;
        }
        lastError = library.errorString();
    }
    errorText = QString("library not found: %1 (%2)").arg(baseName, lastError);
    qCInfo(lcRuntimeLibrary).noquote() << errorText;
}

} // namespace Kalvex
