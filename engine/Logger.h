#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class QIODevice;

// Collects the user and developer texts of one run and writes them as the
// report file: user text, separator, developer text, in UTF-8.
class Logger : public QObject
{
    Q_OBJECT

public:
    explicit Logger(QObject* parent = nullptr);

    void Add(const QString& user, const QString& developer);
    QString UserText() const { return userText; }
    QString DeveloperText() const { return developerText; }
    QString Title() const { return title; }
    bool IsSaved() const { return saved; }

    // The whole report as it goes into the file.
    QString ReportText() const;
    // Writes the report to an unopened device; false when it could not be
    // opened or written, in which case the log stays unsaved.
    bool Write(QIODevice* device);
    // Writes the report to fileName through a temporary file that replaces
    // the target only when complete; only a regular file (or a new one) is
    // replaced. On failure errorText says why, the log stays unsaved and
    // whatever stood at fileName is left as it was.
    bool Save(const QString& fileName, QString* errorText = nullptr);

    // The file name offered for saving: title (or the window title when
    // there is none), the date, ".log", blanks turned into "_".
    static QString ProposedFileName(const QString& title, const QString& windowTitle, const QDate& date);

public slots:
    void SetTitle(QString xTitle);
    void Reset();

private:
    bool SaveReport(const QString& fileName, const QByteArray& bytes, QString* errorText) const;

    bool saved = true;
    QString userText;
    QString developerText;
    QString title;
};
