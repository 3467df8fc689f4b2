#include "StartDirectory.h"

#include <QDir>

#include <string>

#include <unistd.h>

namespace {

// Read while the library loads, before main() runs; plain std::string, so
// that nothing of Qt is needed yet.
std::string ReadCurrentFolder()
{
    std::string folder(4096, '\0');
    if (!getcwd(folder.data(), folder.size()))
        return std::string();
    folder.resize(folder.find('\0'));
    return folder;
}

const std::string startFolder = ReadCurrentFolder();

} // namespace

QString StartDirectory()
{
    return startFolder.empty() ? QDir::currentPath() : QString::fromStdString(startFolder);
}
