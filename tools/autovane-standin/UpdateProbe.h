#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// One update check: fetches the manifest at an address (local path, file:
// URL or http(s): URL) without blocking the GUI thread, compares its version
// with the running program's and tells the person what it found. Lives on
// the GUI thread and deletes itself when done. Without an address it
// contacts nobody and only says that no service is set up.
//
// Manifest: {"version": "4.1.3.301", "url": "https://...", "notes": "..."}
class UpdateProbe : public QObject
{
    Q_OBJECT

public:
    UpdateProbe(const QByteArray& address, bool notify, quintptr window);

    void Start();

    // -1, 0 or 1 as a is older than, equal to or newer than b; versions are
    // dot-separated numbers, missing parts count as 0.
    static int CompareVersions(const QString& a, const QString& b);

private slots:
    void Fetched(bool ok, QByteArray content, QString error);

private:
    void Tell(const QString& title, const QString& text);

    QString address;
    bool notify;
    quintptr window;
    QNetworkAccessManager* network = nullptr;
};
