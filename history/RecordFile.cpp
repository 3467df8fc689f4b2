/*
 * Derives a run record's file name from its report's name and writes the record there whole
 * through QSaveFile. When the target already exists, it is resolved to the file it finally points
 * at, and the write is refused if that is not a regular file.
 */
#include "RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace Kalvex::History::RecordFile {

QString BesideReport(const QString& reportFileName)
{
    const QFileInfo report(reportFileName);
    if (report.suffix().isEmpty())
        return reportFileName + ".json";
    const QString name = report.fileName();
    // Drops the last suffix but keeps its dot. For "Tavio_1234567.log" (17 characters, suffix of
    // 3), the first 14 characters are kept, giving "Tavio_1234567.json".
    const QString record = name.left(name.size() - report.suffix().size()) + "json";
    if (record == name)
        return reportFileName + ".json";
    return report.dir().filePath(record);
}

bool Write(const RunRecord& record, const QString& fileName, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A link is followed, so that the record replaces the file it points at.
    const QFileInfo info(fileName);
    // An existing path that resolves to a folder or another non-file is refused before anything is
    // written.
    if (info.exists() && !QFileInfo(info.canonicalFilePath()).isFile())
        return fail(QCoreApplication::translate("Logger", "It is not a regular file."));
    QSaveFile file(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(record.ToJsonText()) < 0 || !file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace Kalvex::History::RecordFile
