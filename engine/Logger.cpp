/*
 * Accumulates a run's user and developer texts and a title, and writes them as one UTF-8 report,
 * either to a device the caller supplies or to a named file. The saved flag turns false with each
 * added text and true after a successful write or a reset; a failed write leaves it as it was. A
 * file is saved through a temporary file in the target's folder, which is renamed over the target
 * only once fully written and synced.
 */
#include "Logger.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kSeparator = QStringLiteral("**************************");
}

Logger::Logger(QObject* parent) : QObject(parent) {}

void Logger::Add(const QString& user, const QString& developer)
{
    // Any new text makes the log differ from what was last written.
    saved = false;
    userText += user;
    developerText += developer;
}

void Logger::SetTitle(QString xTitle)
{
    title = xTitle;
}

void Logger::Reset()
{
    // An empty log has nothing to lose, so it counts as saved.
    saved = true;
    userText.clear();
    developerText.clear();
    title.clear();
}

QString Logger::ReportText() const
{
    return userText + "\n\n" + kSeparator + "\n\n" + developerText + "\n" + kSeparator;
}

bool Logger::Write(QIODevice* device)
{
    if (!device || !device->open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = ReportText().toUtf8();
    // A short write counts as a failure.
    bool written = device->write(bytes) == bytes.size();
    // A file's write goes into a buffer and fails only when flushed.
    if (auto* file = qobject_cast<QFileDevice*>(device); file && (!file->flush() || file->error() != QFileDevice::NoError))
        written = false;
    if (auto* saveFile = qobject_cast<QSaveFile*>(device)) {
        if (!written) {
            // cancelWriting makes the following commit discard the temporary file, so the save
            // file's target keeps its earlier contents.
            saveFile->cancelWriting();
            saveFile->commit();
            return false;
        }
        if (!saveFile->commit())
            return false;
    } else {
        device->close();
        if (!written)
            return false;
    }
    saved = true;
    return true;
}

bool Logger::Save(const QString& fileName, QString* errorText)
{
    QString error;
    if (!SaveReport(fileName, ReportText().toUtf8(), &error)) {
        if (errorText)
            *errorText = error;
        return false;
    }
    saved = true;
    return true;
}

bool Logger::SaveReport(const QString& fileName, const QByteArray& bytes, QString* errorText) const
{
    auto fail = [errorText](const QString& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (fileName.isEmpty())
        return fail(tr("No file name was given."));
    // A link is followed, so that the report replaces the file it points at,
    // not the link.
    const QFileInfo info(fileName);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // Only a regular file is ever replaced: renaming over a device, a pipe
    // or a folder would put a file in place of the node itself.
    struct stat existing;
    const QByteArray targetPath = QFile::encodeName(target);
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return fail(tr("It is not a regular file."));

    // Written beside the target and renamed over it only when complete, so
    // that a full disk never leaves a cut-off report in place of an earlier
    // one.
    const QFileInfo targetInfo(target);
    int descriptor = -1;
    QByteArray temporaryPath;
    // Up to 100 random names of the form ".<name>.<eight hex digits>.tmp" are tried. O_EXCL never
    // opens an existing file, so only a clash (EEXIST) leads to another attempt; any other error
    // ends the search.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporaryPath = QFile::encodeName(targetInfo.dir().filePath(
            QString(".%1.%2.tmp").arg(targetInfo.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'))));
        descriptor = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return fail(qt_error_string(errno));

    int problem = 0;
    // The replacement takes over the existing file's permission bits, including setuid, setgid and
    // sticky; a new file gets 0666 less the umask.
    if (exists && ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        problem = errno;
    for (qint64 done = 0; !problem && done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 without an error is reported as a full disk.
        if (written <= 0)
            problem = written < 0 ? errno : ENOSPC;
        else
            done += written;
    }
    // EINVAL and EROFS from fsync, and EINTR from close below, are not counted as failures.
    if (!problem && ::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
        problem = errno;
    if (::close(descriptor) != 0 && !problem && errno != EINTR)
        problem = errno;
    // The temporary file lies in the target's folder, so rename replaces the target in one step.
    if (!problem && ::rename(temporaryPath.constData(), targetPath.constData()) != 0)
        problem = errno;
    // On any failure the temporary file is removed and the target stays untouched.
    if (problem) {
        ::unlink(temporaryPath.constData());
        return fail(qt_error_string(problem));
    }
    return true;
}

QString Logger::ProposedFileName(const QString& title, const QString& windowTitle, const QDate& date)
{
    QString name = title.isEmpty() ? windowTitle : title;
    // For example, the title "Lamp check" becomes "Lamp_check_", then the ISO date, then ".log".
    // The blank replacement also covers a window title.
    name += QString("_%1.log").arg(date.toString(Qt::ISODate));
    name.replace(' ', '_');
    return name;
}
