#include "RuntimeLibrary.h"

#include "Clock.h"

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
            // The bench's stand-ins carry a marker; any other library drives
            // real instruments, which keep real time.
            using Marker = int (*)();
            const auto marker = reinterpret_cast<Marker>(library.resolve("KalvexStandIn"));
            standIn = marker && marker() == 1;
            qCInfo(lcRuntimeLibrary) << "loaded" << library.fileName() << (standIn ? "(stand-in of the virtual bench)" : "");
            if (!standIn)
                Clock::RealInstrumentLibraryLoaded(library.fileName());
            return;
        }
        lastError = library.errorString();
    }
    errorText = QString("library not found: %1 (%2)").arg(baseName, lastError);
    qCInfo(lcRuntimeLibrary).noquote() << errorText;
}

} // namespace Kalvex
