#include "PictureCache.h"

#include "DialogsLog.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <utility>
#include <vector>

namespace PictureCache {

namespace {

// Decoded pictures, shared with the preload thread.
struct Decoded
{
    QMutex mutex;
    QHash<QString, QImage> images; // by absolute path; a null image for a missing file
    QSet<QString> preloading;      // paths a preload has taken on, decoded or not yet
    QSet<QString> shown;           // paths the GUI thread holds as pixmaps
    int preloadsRunning = 0;
    QWaitCondition preloadDone;
};

Decoded& Shared()
{
    static Decoded decoded;
    return decoded;
}

// What the GUI thread has already turned into pixmaps.
QHash<QString, QPixmap>& Pixmaps()
{
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

QHash<QString, QPixmap>& ScaledPixmaps()
{
    static QHash<QString, QPixmap> scaled;
    return scaled;
}

QString PathOf(const QString& name)
{
    return QDir::current().absoluteFilePath("Images/" + name);
}

// Decoded into the format the screen draws without converting again.
QImage Decode(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

bool MatchesAny(const QString& name, const QStringList& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&name](const QString& pattern) {
        return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
    });
}

} // namespace

void Preload(const QStringList& patterns, const QStringList& except)
{
    Decoded& decoded = Shared();
    const QDir folder(QDir::current().absoluteFilePath("Images"));
    QStringList found;
    {
        QMutexLocker lock(&decoded.mutex);
        for (const QString& file : folder.entryList(patterns, QDir::Files)) {
            const QString path = folder.absoluteFilePath(file);
            if (MatchesAny(file, except) || decoded.preloading.contains(path) || decoded.shown.contains(path))
                continue;
            decoded.preloading.insert(path);
            found << path;
        }
        if (found.isEmpty())
            return;
        ++decoded.preloadsRunning;
    }
    QThreadPool::globalInstance()->start([found] {
        Decoded& shared = Shared();
        // Largest first (the headers tell): the backgrounds cost the most
        // when a dialog has to decode one itself.
        std::vector<std::pair<qint64, QString>> bySize;
        for (const QString& path : found) {
            const QSize size = QImageReader(path).size();
            bySize.emplace_back(-qint64(size.width()) * size.height(), path);
        }
        std::sort(bySize.begin(), bySize.end());
        for (const auto& entry : bySize) {
            const QString& path = entry.second;
            {
                QMutexLocker lock(&shared.mutex);
                if (shared.shown.contains(path) || shared.images.contains(path))
                    continue;
            }
            const QImage image = Decode(path);
            QMutexLocker lock(&shared.mutex);
            if (!shared.shown.contains(path))
                shared.images.insert(path, image);
        }
        qCDebug(lcDialogs) << "preloaded" << bySize.size() << "pictures";
        QMutexLocker lock(&shared.mutex);
        --shared.preloadsRunning;
        shared.preloadDone.wakeAll();
    });
}

void Preload()
{
    Preload({"*.png", "*.jpg"});
}

void WaitForPreload()
{
    Decoded& decoded = Shared();
    QMutexLocker lock(&decoded.mutex);
    while (decoded.preloadsRunning > 0)
        decoded.preloadDone.wait(&decoded.mutex);
}

QPixmap Picture(const QString& name)
{
    const QString path = PathOf(name);
    QHash<QString, QPixmap>& pixmaps = Pixmaps();
    if (const auto found = pixmaps.constFind(path); found != pixmaps.constEnd())
        return found.value();

    // Once on the screen's side, a picture is kept there only: the decoded
    // copy goes, and no later preload decodes it again.
    Decoded& decoded = Shared();
    QImage image;
    bool known = false;
    {
        QMutexLocker lock(&decoded.mutex);
        if (const auto found = decoded.images.constFind(path); found != decoded.images.constEnd()) {
            image = found.value();
            known = true;
        }
        decoded.images.remove(path);
        decoded.shown.insert(path);
    }
    if (!known) {
        qCDebug(lcDialogs) << "decoding on demand:" << path;
        image = Decode(path);
    }
    if (image.isNull())
        qCDebug(lcDialogs) << "picture not found:" << path;
    // Moved: the cache gave its copy up above, so the pixmap takes the
    // decoded pixels over instead of copying them.
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmaps.insert(path, pixmap);
    return pixmap;
}

QPixmap Scaled(const QString& name, const QSize& size)
{
    const QString key = QString("%1@%2x%3").arg(PathOf(name)).arg(size.width()).arg(size.height());
    auto& scaled = ScaledPixmaps();
    if (const auto found = scaled.constFind(key); found != scaled.constEnd())
        return found.value();
    const QPixmap picture = Picture(name);
    const QPixmap fitted = picture.isNull() || picture.size() == size
                               ? picture
                               : picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.insert(key, fitted);
    return fitted;
}

void Clear()
{
    WaitForPreload();
    QMutexLocker lock(&Shared().mutex);
    Shared().images.clear();
    Shared().preloading.clear();
    Shared().shown.clear();
    Pixmaps().clear();
    ScaledPixmaps().clear();
}

} // namespace PictureCache
