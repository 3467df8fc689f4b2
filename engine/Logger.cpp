#include "Logger.h"

#include <QIODevice>
#include <QSaveFile>

namespace {
const QString kSeparator = QStringLiteral("**************************");
}

Logger::Logger(QObject* parent) : QObject(parent) {}

void Logger::Add(const QString& user, const QString& developer)
{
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
    const bool written = device->write(bytes) == bytes.size();
    if (auto* saveFile = qobject_cast<QSaveFile*>(device)) {
        if (!written) {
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
    QSaveFile file(fileName);
    if (Write(&file))
        return true;
    if (errorText)
        *errorText = file.errorString();
    return false;
}

QString Logger::ProposedFileName(const QString& title, const QString& windowTitle, const QDate& date)
{
    QString name = title.isEmpty() ? windowTitle : title;
    name += QString("_%1.log").arg(date.toString(Qt::ISODate));
    name.replace(' ', '_');
    return name;
}
