/*
 * Drives an optional update-check library loaded at run time. Load looks for it once, at the given
 * path or else at two default places, and resolves its two entry points. Run passes the library a
 * parameter block with the configured server address, the window's native handle, a 32 x 32 icon
 * and the system language, then calls both entry points. IsAvailable and Run share Load's cached
 * outcome, so the library is searched for at most once per object.
 */
#include "UpdateCheck.h"

#include "AppLog.h"
#include "AppSettings.h"
#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QSettings>
#include <QWidget>

namespace {

constexpr int kMaximumAddressBytes = 10239;

// The application icon at 32 x 32, made once per process.
const AutovaneIcon* ApplicationIcon()
{
    // The image keeps the pixels that icon points into alive for the whole process. The lambda
    // runs once, so a missing picture yields null on every call without being retried.
    static QImage image;
    static AutovaneIcon icon{0, 0, nullptr};
    static const bool made = [] {
        const QImage source(QDir::current().absoluteFilePath("Images/ApplicationIcon.png"));
        if (source.isNull())
            return false;
        image = source.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        icon = {image.width(), image.height(), reinterpret_cast<const uint32_t*>(image.constBits())};
        return true;
    }();
    return made ? &icon : nullptr;
}

} // namespace

// This build knows no update service of its own: without the setting the
// library gets no address, and contacts nobody.
const char* const UpdateCheck::DefaultAddress = "";

QByteArray UpdateCheck::Address(const QString& setting)
{
    const QByteArray address = setting.toLocal8Bit();
    // A setting that is empty, or longer than kMaximumAddressBytes once encoded, falls back to
    // DefaultAddress.
    if (address.isEmpty() || address.size() > kMaximumAddressBytes)
        return QByteArray(DefaultAddress);
    return address;
}

UpdateCheck::UpdateCheck(const QString& libraryPath) : libraryPath(libraryPath) {}

bool UpdateCheck::Load()
{
    // Later calls return the first attempt's outcome, so a failed load is never retried.
    if (loadTried)
        return initialize && checkForUpdates;
    loadTried = true;
    // The maker's library where it is installed, else the one that comes
    // with the program (beside its libraries).
    const QStringList candidates = libraryPath.isEmpty()
                                       ? QStringList{"Autovane", Kalvex::Installation::LibraryDirectory() + "/Autovane"}
                                       : QStringList{libraryPath};
    bool loaded = false;
    // The first candidate that loads wins; an explicit libraryPath is the only candidate.
    for (const QString& candidate : candidates) {
        library.setFileName(candidate);
        if ((loaded = library.load()))
            break;
    }
    if (!loaded) {
        qCInfo(lcApp) << "No update check:" << library.errorString();
        return false;
    }
    initialize = reinterpret_cast<AutovaneInitializeFunction>(library.resolve("AutovaneInitialize"));
    checkForUpdates = reinterpret_cast<AutovaneCheckForUpdatesFunction>(library.resolve("AutovaneCheckForUpdates"));
    if (!initialize || !checkForUpdates)
        qCWarning(lcApp) << "The update library" << library.fileName() << "lacks an entry point";
    return initialize && checkForUpdates;
}

bool UpdateCheck::IsAvailable()
{
    return Load();
}

bool UpdateCheck::Run(QWidget* window, bool notify)
{
    if (!Load())
        return false;
    // The setting is read again on each run, so a changed server address takes effect at the next
    // check.
    const QByteArray address = Address(QSettings().value(Kalvex::SettingsKey::UpdateServer).toString());
    // Earlier addresses stay in the list instead of being replaced, so the data behind a pointer
    // handed to the library by an earlier run is never freed.
    if (addresses.isEmpty() || addresses.last() != address)
        addresses.append(address);

    AutovaneParameters parameters{};
    parameters.size = sizeof(AutovaneParameters);
    parameters.address = addresses.last().constData();
    // Without a window the library gets 0 as its handle.
    parameters.window = window ? uintptr_t(window->winId()) : 0;
    parameters.icon = ApplicationIcon();
    // The numeric value of Qt's QLocale::Language enumeration.
    parameters.languageId = uint32_t(QLocale::system().language());
    const int initialized = initialize(&parameters);
    const int checked = checkForUpdates(notify ? 1 : 0, &parameters);
    qCDebug(lcApp) << "Update check" << address << "initialise" << initialized << "check" << checked;
    // The library's result codes are only logged; true means that both entry points were called.
    return true;
}
