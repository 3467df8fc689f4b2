/*
 * Builds the system descriptions placed at the head of reports. Pure helpers turn a Windows kernel
 * version or os-release text into names. The running-system functions read os-release and uname,
 * cache the distribution name and bitness for the process's life, and join them into a user line
 * and a developer line that adds the kernel release.
 */
#include "Platform.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <boost/format.hpp>

#include <sys/utsname.h>

namespace Kalvex::Platform {

WindowsDescription DescribeWindows(const KernelVersion& kernel, bool versionKnown, bool server,
                                   const std::string& servicePack)
{
    WindowsDescription d{"Windows ", std::string()};
    if (!versionKnown) {
        d.name += "?";
        d.servicePack = "?";
        return d;
    }
    d.servicePack = servicePack;
    // The key packs major and minor into one number. Version 6.1 gives 6001, named "7", or "Server
    // 2008 R2" on a server; an unlisted 5.1 falls to the default and gives "Windows 5.1".
    switch (kernel.major * 1000 + kernel.minor) {
    case 6000: d.name += server ? "Server 2008" : "Vista"; break;
    case 6001: d.name += server ? "Server 2008 R2" : "7"; break;
    case 6002: d.name += server ? "Server 2012" : "8"; break;
    case 6003: d.name += server ? "Server 2012 R2" : "8.1"; break;
    case 10000: d.name += server ? "Server 2016" : "10"; break;
    default: d.name += (boost::format("%1%.%2%") % kernel.major % kernel.minor).str(); break;
    }
    return d;
}

std::string WindowsUserText(const WindowsDescription& windows, int osBitness)
{
    // The blank before the service pack is left out when there is none, so "Microsoft Windows 10,
    // 64-bit" has no double space.
    const char* separator = windows.servicePack.empty() ? "" : " ";
    return (boost::format("%1% %2%%3%%4%, %5%-bit") % "Microsoft" % windows.name % separator
            % windows.servicePack % osBitness).str();
}

std::string WindowsDeveloperText(const WindowsDescription& windows, quint32 build, int osBitness)
{
    const char* separator = windows.servicePack.empty() ? "" : " ";
    return (boost::format("%1% %2%%3%%4% (Build %5%), %6%-bit") % "Microsoft" % windows.name
            % separator % windows.servicePack % build % osBitness).str();
}

QString DistributionName(const QString& osRelease)
{
    QHash<QString, QString> fields;
    const QStringList lines = osRelease.split('\n');
    for (const QString& line : lines) {
        const int eq = line.indexOf('=');
        // Lines without '=', starting with it, or beginning with '#' are skipped.
        if (eq <= 0 || line.startsWith('#'))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // A value in matching single or double quotes loses them: NAME="Debian GNU/Linux" stores
        // Debian GNU/Linux. A later line with the same key replaces an earlier one.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\''))
            && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        fields.insert(line.left(eq).trimmed(), value);
    }
    if (!fields.value("PRETTY_NAME").isEmpty())
        return fields.value("PRETTY_NAME");
    const QString name = fields.value("NAME");
    // VERSION is preferred over VERSION_ID; with NAME empty the result is "Linux" whatever the
    // version.
    const QString version = fields.value("VERSION", fields.value("VERSION_ID"));
    if (name.isEmpty())
        return QStringLiteral("Linux");
    return version.isEmpty() ? name : name + ' ' + version;
}

namespace {

QString RunningDistribution()
{
    // Read once: the first of the two locations that opens is used, and if neither opens, the
    // empty text gives "Linux".
    static const QString name = [] {
        for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly | QIODevice::Text))
                return DistributionName(QString::fromUtf8(file.readAll()));
        }
        return DistributionName(QString());
    }();
    return name;
}

} // namespace

QString KernelRelease()
{
    struct utsname names{};
    if (uname(&names) != 0)
        return QString();
    return QString::fromLocal8Bit(names.release);
}

int OsBitness()
{
    static const int bitness = [] {
        struct utsname names{};
        if (uname(&names) != 0)
            return ApplicationBitness();
        const QString machine = QString::fromLatin1(names.machine);
        // "x86_64" and "aarch64" contain "64"; "s390x" does not, so it is matched by name.
        // Anything else, such as "armv7l", counts as 32-bit.
        static const QRegularExpression sixtyFour("64|s390x");
        return machine.contains(sixtyFour) ? 64 : 32;
    }();
    return bitness;
}

QString PlatformUserText()
{
    return QString::fromStdString(
        (boost::format("%1%, %2%-bit") % RunningDistribution().toStdString() % OsBitness()).str());
}

QString PlatformDeveloperText()
{
    return QString::fromStdString((boost::format("%1% (Build %2%), %3%-bit")
                                   % RunningDistribution().toStdString()
                                   % KernelRelease().toStdString() % OsBitness()).str());
}

} // namespace Kalvex::Platform
