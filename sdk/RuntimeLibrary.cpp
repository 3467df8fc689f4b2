#include "RuntimeLibrary.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcRuntimeLibrary, "kalvex.sdk.library")

namespace Kalvex {

namespace {

// The folder of the virtual bench's stand-in libraries: that of the bench
// library KALVEX_BENCH_LIBRARY names, else bench/ beside this library (an
// installed kalvex-bench); empty while the bench is switched off.
QString BenchDirectory()
{
    const QString named = qEnvironmentVariable("KALVEX_BENCH_LIBRARY");
    if (named == "none")
        return QString();
    if (!named.isEmpty())
        return QFileInfo(named).absolutePath();
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&BenchDirectory), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + "/bench";
}

} // namespace

RuntimeLibrary::RuntimeLibrary(const QString& baseName) : baseName(baseName)
{
    // The maker's library where it is installed comes first; then one
    // beside the program (a build tree, or a library put there by hand);
    // then the bench's stand-in.
    QStringList candidates{baseName};
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(baseName);
    if (const QString bench = BenchDirectory(); !bench.isEmpty())
        candidates << QDir(bench).filePath(baseName);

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
