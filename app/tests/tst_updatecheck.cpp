// The update check: the address rules, a missing library, and the stand-in
// library end to end (local file, file: URL, a small HTTP server), with and
// without notification. Nothing here may reach the internet.

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "AutovaneInterface.h"
#include "UpdateCheck.h"

#include <QLibrary>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Answers every request with one manifest over HTTP/1.0.
class ManifestServer : public QTcpServer
{
public:
    // For each connection, the server waits for the first readyRead, discards the request
    // unparsed, writes a fixed header with a Content-Length taken from the manifest's size,
    // appends the manifest and disconnects.
    explicit ManifestServer(const QByteArray& manifest) : manifest(manifest)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(this->manifest.size()) + "\r\n\r\n" + this->manifest);
                socket->disconnectFromHost();
            });
            // Each socket deletes itself once the peer has gone.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

private:
    QByteArray manifest;
};

// The version is inserted without escaping, so it must not contain a double quote.
QByteArray Manifest(const char* version)
{
    return QByteArray("{\"version\": \"") + version + "\", \"url\": \"https://downloads.example/kalvex\"}";
}

} // namespace

class UpdateCheckTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // A shown parent for the message boxes the check opens; it is shown in initTestCase.
    QWidget window;

    QString WriteManifest(const QByteArray& content)
    {
        const QString path = dir.filePath("latest.json");
        QFile file(path);
        // Truncate keeps a shorter manifest from leaving bytes of a longer earlier one, since
        // every call writes to the same path.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    // The next message of the update library, title and text; empty when
    // none came within the time.
    QString WaitForMessage(int ms = 5000)
    {
        QMessageBox* box = nullptr;
        // qWaitFor processes events while it polls, which lets the asynchronous check deliver its
        // box.
        QTest::qWaitFor([&box] { return (box = AppTest::VisibleMessageBox()) != nullptr; }, ms);
        if (!box)
            return QString();
        const QString message = box->windowTitle() + "|" + box->text();
        box->close();
        // The test waits until the box is gone, so the next call cannot pick up the same box.
        QTest::qWaitFor([] { return AppTest::VisibleMessageBox() == nullptr; }, 5000);
        return message;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("Kalvex");
        QCoreApplication::setApplicationVersion("4.1.2.290");
        window.show();
        // The default constructor must find the library, or the end-to-end rows below would test
        // nothing.
        QVERIFY(UpdateCheck().IsAvailable());
    }

    void address_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("used");
        // An empty setting falls back to the default address.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a local file") << QString("/srv/kalvex/latest.json") << true;
        // The limit is counted in bytes of the local 8-bit encoding, not in characters. 10239
        // bytes are kept and 10240 fall back; 5120 two-byte characters make 10240 bytes, while
        // 5119 of them plus "a" make 10239.
        QTest::newRow("10239 bytes") << QString(10239, 'a') << true;
        QTest::newRow("10240 bytes") << QString(10240, 'a') << false;
        QTest::newRow("5120 two-byte characters") << QString(5120, QChar(0xfc)) << false;
        QTest::newRow("10239 bytes with two-byte characters") << QString(5119, QChar(0xfc)) + "a" << true;
    }

    void address()
    {
        QFETCH(QString, setting);
        QFETCH(bool, used);
        QCOMPARE(UpdateCheck::Address(setting), used ? setting.toLocal8Bit() : QByteArray(UpdateCheck::DefaultAddress));
    }

    void missingLibraryIsNoError()
    {
        // The library path points at a file that does not exist: the check is unavailable, Run
        // returns false, and no box appears.
        UpdateCheck check(dir.filePath("nowhere/Autovane"));
        QVERIFY(!check.IsAvailable());
        QVERIFY(!check.Run(&window, true));
        QVERIFY(AppTest::VisibleMessageBox() == nullptr);
    }

    void notifiedOutcome_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("asUrl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("newer version") << Manifest("4.1.3.301") << false << "Update available|Kalvex 4.1.3.301";
        // The trailing space makes the prefix match version 4.2 exactly and not a longer version
        // that starts with it.
        QTest::newRow("newer version, file URL") << Manifest("4.2") << true << "Update available|Kalvex 4.2 ";
        QTest::newRow("same version") << Manifest("4.1.2.290") << false << "No update available|";
        QTest::newRow("older version") << Manifest("4.1.2.9") << false << "No update available|";
        QTest::newRow("not a manifest") << QByteArray("<html>") << false << "Update check failed|";
        QTest::newRow("no file") << QByteArray() << false << "Update check failed|";
    }

    void notifiedOutcome()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, asUrl);
        QFETCH(QString, expected);
        // For the "no file" row the path names a file that is never written.
        QString path = manifest.isEmpty() ? dir.filePath("missing.json") : WriteManifest(manifest);
        if (asUrl)
            path = QUrl::fromLocalFile(path).toString();
        QSettings().setValue(Kalvex::SettingsKey::UpdateServer, path);

        UpdateCheck check;
        // Run returning true only means the check started; its message arrives later.
        QVERIFY(check.Run(&window, true));
        const QString message = WaitForMessage();
        QVERIFY2(message.startsWith(expected), qPrintable(message));
    }

    void silentCheckSpeaksOnlyOfANewerVersion()
    {
        // A silent run (false) with the same version stays quiet for 500 ms. The same object then
        // reports a newer version, so the address is read at each Run, not at construction.
        QSettings().setValue(Kalvex::SettingsKey::UpdateServer, WriteManifest(Manifest("4.1.2.290")));
        UpdateCheck check;
        QVERIFY(check.Run(&window, false));
        QCOMPARE(WaitForMessage(500), QString());

        QSettings().setValue(Kalvex::SettingsKey::UpdateServer, WriteManifest(Manifest("5.0")));
        QVERIFY(check.Run(&window, false));
        QVERIFY(WaitForMessage().startsWith("Update available|"));
    }

    void manifestOverHttp()
    {
        ManifestServer server(Manifest("4.1.3.1"));
        // Listens on a free local port; serverPort() gives the port chosen.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSettings().setValue(Kalvex::SettingsKey::UpdateServer,
                             QString("http://127.0.0.1:%1/kalvex/latest.json").arg(server.serverPort()));
        UpdateCheck check;
        QVERIFY(check.Run(&window, true));
        // A longer wait allows for the round trip over the socket.
        const QString message = WaitForMessage(10000);
        QVERIFY2(message.startsWith("Update available|Kalvex 4.1.3.1"), qPrintable(message));
    }

    // Without the setting nothing is contacted: the silent check says
    // nothing, the asked one says why there is no answer.
    void noSettingContactsNobody()
    {
        QSettings().remove(Kalvex::SettingsKey::UpdateServer);
        UpdateCheck check;
        QVERIFY(check.Run(&window, false));
        QCOMPARE(WaitForMessage(500), QString());
        QVERIFY(check.Run(&window, true));
        const QString message = WaitForMessage();
        QVERIFY2(message.startsWith("Update check unavailable|"), qPrintable(message));
    }

    void libraryRefusesAShortRecord()
    {
        // The library is loaded from the application directory and its entry point is called
        // directly.
        QLibrary library(QCoreApplication::applicationDirPath() + "/Autovane");
        auto initialize = reinterpret_cast<AutovaneInitializeFunction>(library.resolve("AutovaneInitialize"));
        QVERIFY(initialize);
        AutovaneParameters parameters{};
        parameters.address = "latest.json";
        // A size field that does not match the record's size is refused, as is a null pointer. The
        // full sizeof(AutovaneParameters) is accepted.
        parameters.size = 8;
        QCOMPARE(initialize(&parameters), AUTOVANE_BAD_PARAMETERS);
        parameters.size = sizeof(AutovaneParameters);
        QCOMPARE(initialize(&parameters), AUTOVANE_OK);
        QCOMPARE(initialize(nullptr), AUTOVANE_BAD_PARAMETERS);
    }
};

QTEST_MAIN(UpdateCheckTest)
#include "tst_updatecheck.moc"
