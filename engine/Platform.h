#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <utility>

// Describes the system the program runs on, for the head of every report.
namespace Kalvex::Platform {

// --- Windows naming, kept as pure functions for a Windows build ---

struct KernelVersion
{
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
    quint32 revision = 0;
};

struct WindowsDescription
{
    std::string name;        // starts with "Windows "
    std::string servicePack; // may be empty
};

// versionKnown false: Windows did not report its version ("Windows ?", "?").
WindowsDescription DescribeWindows(const KernelVersion& kernel, bool versionKnown, bool server,
                                   const std::string& servicePack);
std::string WindowsUserText(const WindowsDescription& windows, int osBitness);
std::string WindowsDeveloperText(const WindowsDescription& windows, quint32 build, int osBitness);

// --- The running system ---

// The distribution's name and version from the text of an os-release file;
// "Linux" when the file says nothing useful.
QString DistributionName(const QString& osRelease);
// Kernel release, e.g. "6.1.0-26-amd64"; empty when unknown.
QString KernelRelease();
// 64 when the operating system is a 64-bit one, else 32.
int OsBitness();
// The bitness of this program itself.
constexpr int ApplicationBitness() { return int(sizeof(void*) * 8); }

// "Debian GNU/Linux 12 (bookworm), 64-bit"
QString PlatformUserText();
// "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-26-amd64), 64-bit"
QString PlatformDeveloperText();

} // namespace Kalvex::Platform
