/*
 * Runs one update check per request. Start chooses how to fetch the manifest: a network GET for
 * http and https addresses, or a file read on the global thread pool for anything else. Both paths
 * end in Fetched on the GUI thread, which parses the JSON, compares its version with the running
 * application's and reports through Tell. The probe is parented to the application, and both the
 * no-address branch and Fetched schedule its deletion. The notify flag decides whether failures
 * and "no update" are shown; a newer version is shown either way.
 */
#include "UpdateProbe.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

namespace {
// setTransferTimeout aborts a transfer that moves no bytes for this long. The reply then finishes
// with an error and takes the failure path.
constexpr int kTransferTimeoutMs = 15000;
// Reads stop at 64 KiB, so a larger manifest arrives cut off, fails to parse and ends as "The
// answer holds no version."
constexpr qint64 kMaximumManifestBytes = 64 * 1024;
} // namespace

UpdateProbe::UpdateProbe(const QByteArray& address, bool notify, quintptr window)
    : QObject(qApp), address(QString::fromLocal8Bit(address)), notify(notify), window(window)
{
}

// Parts are compared as integers, and a part that is not a number counts as 0. For example,
// "4.1.3" against "4.1.10" compares 4=4, 1=1, then 3<10, giving -1. "4.1" against "4.1.0" gives 0.
int UpdateProbe::CompareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split('.');
    const QStringList right = b.trimmed().split('.');
    for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int l = i < left.size() ? left.at(i).toInt() : 0;
        const int r = i < right.size() ? right.at(i).toInt() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

void UpdateProbe::Start()
{
    if (address.isEmpty()) {
        Tell(QCoreApplication::translate("Autovane", "Update check unavailable"),
             QCoreApplication::translate("Autovane", "No update service is set up. An administrator can name "
                                                     "one in the setting \"UpdateServer\"."));
        deleteLater();
        return;
    }
    const QUrl url(address);
    if (url.scheme() == "http" || url.scheme() == "https") {
        network = new QNetworkAccessManager(this);
        network->setTransferTimeout(kTransferTimeoutMs);
        QNetworkReply* reply = network->get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            // The reply is only deleted after this handler returns, so reading it below is still
            // valid.
            reply->deleteLater();
            const bool ok = reply->error() == QNetworkReply::NoError;
            Fetched(ok, ok ? reply->read(kMaximumManifestBytes) : QByteArray(), reply->errorString());
        });
        return;
    }
    // A local file (maybe on a slow share) is read off the GUI thread.
    const QString path = url.isLocalFile() ? url.toLocalFile() : address;
    // The worker can outlive the probe, so the result is only delivered if the QPointer still sees
    // the object on the GUI thread.
    QPointer<UpdateProbe> self(this);
    QThreadPool::globalInstance()->start([self, path] {
        QFile file(path);
        const bool ok = file.open(QIODevice::ReadOnly);
        const QByteArray content = ok ? file.read(kMaximumManifestBytes) : QByteArray();
        const QString error = file.errorString();
        QMetaObject::invokeMethod(qApp, [self, ok, content, error] {
            if (self)
                self->Fetched(ok, content, error);
        });
    });
}

void UpdateProbe::Fetched(bool ok, QByteArray content, QString error)
{
    // Deletion is scheduled first so every return below ends the probe. It takes effect only after
    // control returns to the event loop, so the members stay usable here.
    deleteLater();
    const QString product = QCoreApplication::applicationName();
    const QString running = QCoreApplication::applicationVersion();
    QString available;
    QString link;
    if (ok) {
        const QJsonObject manifest = QJsonDocument::fromJson(content).object();
        available = manifest.value("version").toString();
        link = manifest.value("url").toString();
        // Invalid JSON and a non-object answer also end here, because object() is then empty.
        if (available.isEmpty()) {
            ok = false;
            error = QCoreApplication::translate("Autovane", "The answer holds no version.");
        }
    }
    if (!ok) {
        if (notify)
            Tell(QCoreApplication::translate("Autovane", "Update check failed"),
                 QCoreApplication::translate("Autovane", "The update service at %1 could not be reached: %2")
                     .arg(address, error));
        return;
    }
    if (CompareVersions(available, running) > 0) {
        QString text = QCoreApplication::translate("Autovane", "%1 %2 is available; you have version %3.")
                           .arg(product, available, running);
        if (!link.isEmpty())
            text += "\n" + QCoreApplication::translate("Autovane", "Download it from %1").arg(link);
        Tell(QCoreApplication::translate("Autovane", "Update available"), text);
    } else if (notify) {
        Tell(QCoreApplication::translate("Autovane", "No update available"),
             QCoreApplication::translate("Autovane", "%1 %2 is the latest version.").arg(product, running));
    }
}

void UpdateProbe::Tell(const QString& title, const QString& text)
{
    // window is a native window id. If no widget of this process has it, the box opens without a
    // parent.
    QWidget* parent = window ? QWidget::find(WId(window)) : nullptr;
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("AutovaneMessage");
    // open() does not block, and WA_DeleteOnClose frees the box once it is closed.
    box->open();
}
