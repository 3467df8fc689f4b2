#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace Kalvex::Installation {

QString DataDirectory()
{
    const QDir program(QCoreApplication::applicationDirPath());
    if (program.exists("Images"))
        return program.absolutePath();
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(KALVEX_DATA_FROM_PROGRAM)));
    // Neither: stay beside the program, where a missing picture shows as
    // an empty one, as it always did.
    return QDir(installed).exists("Images") ? installed : program.absolutePath();
}

QString LibraryDirectory()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace Kalvex::Installation
