// The report file, byte for byte, and saving that never loses a report.

#include "Logger.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

class LoggerTest : public QObject
{
    Q_OBJECT

private slots:
    // The saved report is the user text, then a blank line, a line of stars and a blank line, then
    // the developer text and a closing line of stars. Here "Prüfung\n  Schritt: Erfolgreich\n" is
    // followed by "\n\n***...\n\n", the developer text, and "\n***..." with no final newline.
    void reportIsUserTextSeparatorDeveloperText()
    {
        Logger logger;
        // A new logger counts as saved because there is nothing to lose. Add makes it unsaved, and
        // a successful Write marks it saved again.
        QVERIFY(logger.IsSaved());
        logger.Add("Prüfung\n", "Test\n");
        logger.Add("  Schritt: Erfolgreich\n", "  Step: Successful\n");
        QVERIFY(!logger.IsSaved());

        QBuffer buffer;
        QVERIFY(logger.Write(&buffer));
        QVERIFY(logger.IsSaved());
        const QByteArray expected = QString("Prüfung\n  Schritt: Erfolgreich\n"
                                            "\n\n**************************\n\n"
                                            "Test\n  Step: Successful\n"
                                            "\n**************************").toUtf8();
        QCOMPARE(buffer.data(), expected);
        // The bytes are UTF-8 with no byte order mark in front. The "ü" of "Prüfung" is what makes
        // the encoding visible.
        QVERIFY(!buffer.data().startsWith("\xEF\xBB\xBF"));
    }

    // Reset clears the text and the title, and it also marks the log saved. The added but
    // unwritten "a"/"b" therefore no longer counts as unsaved work.
    void resetStartsAFreshLog()
    {
        Logger logger;
        logger.Add("a", "b");
        logger.SetTitle("Tavio 1");
        logger.Reset();
        QVERIFY(logger.IsSaved());
        QCOMPARE(logger.UserText(), QString());
        QCOMPARE(logger.Title(), QString());
    }

    // The second report is shorter than the first. The check on the file's start shows the new
    // text and separator come first. The longer first run's text is not left at the head of the
    // file.
    void savingTwiceReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.log");
        Logger logger;
        logger.Add("first run with a long text", "dev");
        QVERIFY(logger.Save(path));
        logger.Reset();
        logger.Add("second", "dev");
        QVERIFY(logger.Save(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("second\n\n***"));
    }

    void failedSaveKeepsTheLogUnsavedAndTheOldReport()
    {
        QTemporaryDir dir;
        Logger logger;
        logger.Add("user", "developer");

        QString error;
        // A target in a folder that does not exist fails the save. It fills the reason and leaves
        // the log unsaved, so the report can still be saved elsewhere.
        QVERIFY(!logger.Save(dir.filePath("missing/folder/report.log"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!logger.IsSaved());

        // An unwritable folder: the earlier report there must survive.
        const QString path = dir.filePath("old.log");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier report");
        old.close();
        // The folder is made read-and-enter only, so no new entry can be created in it. The probe
        // file tests whether that really holds, since a privileged user may still write.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool writable = QFileInfo(dir.path()).isWritable() && QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
        QFile::remove(dir.filePath("probe"));
        if (!writable) {
            QVERIFY(!logger.Save(path, &error));
            QVERIFY(!logger.IsSaved());
            QFile check(path);
            QVERIFY(check.open(QIODevice::ReadOnly));
            QCOMPARE(check.readAll(), QByteArray("earlier report"));
        }
        // Write permission is restored before the skip. QSKIP leaves the function at once, and the
        // temporary folder must be removable afterwards.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (writable)
            QSKIP("running as a user who may write anywhere (root); the unwritable case cannot be staged");
    }

    // Three targets that are not regular files: a named pipe, a folder, and a symbolic link that
    // leads to the pipe.
    void onlyARegularFileIsReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a pipe") << "link";
    }

    void onlyARegularFileIsReplaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString pipe = dir.filePath("pipe");
        // mkfifo creates the named pipe. QFile::link then makes "link" a symbolic link pointing at
        // it.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QFile::link(pipe, dir.filePath("link")));

        Logger logger;
        logger.Add("user", "developer");
        QString error;
        // Every kind is refused with the same reason text. The link counts as what it points to,
        // not as a file to replace.
        QVERIFY(!logger.Save(dir.filePath(kind), &error));
        QCOMPARE(error, QString("It is not a regular file."));
        QVERIFY(!logger.IsSaved());
        // Afterwards the pipe is still a FIFO. The folder still holds exactly its three entries,
        // so nothing was replaced and no extra file was left behind.
        struct stat node;
        QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &node), 0);
        QVERIFY(S_ISFIFO(node.st_mode));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 3);
    }

    void fullDiskSaysWhyAndKeepsTheEarlierReport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.log");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier report");
        old.close();

        Logger logger;
        // The 64 KiB of user text is far larger than the 4096-byte file size limit set below, so
        // the write must fail partway.
        logger.Add(QString(64 * 1024, 'u'), "developer");
        // A file size limit fails the write as a full disk does, with a reason.
        rlimit before;
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring the
        // signal makes the write fail with EFBIG instead.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        small.rlim_cur = 4096;
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool savedAll = logger.Save(path, &error);
        ::setrlimit(RLIMIT_FSIZE, &before);
        // The limit and the signal handler are restored before any check. A failing QVERIFY
        // returns early and would otherwise leave them in place for later tests.
        std::signal(SIGXFSZ, previous);

        QVERIFY(!savedAll);
        // The reason is the system's text for EFBIG. Exactly one file remains afterwards: the
        // earlier report, unchanged, with no partial file beside it.
        QCOMPARE(error, qt_error_string(EFBIG));
        QVERIFY(!logger.IsSaved());
        QFile check(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("earlier report"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void proposedFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("expected");
        // The name is the title with spaces turned into underscores, then an underscore, the ISO
        // date and ".log". With an empty title, the window title is used the same way.
        QTest::newRow("device and serial") << "Tavio 123456" << "Kalvex" << "Tavio_123456_2026-12-08.log";
        QTest::newRow("no title uses the window title") << "" << "Kalvex - No Tavio instrument found"
                                                        << "Kalvex_-_No_Tavio_instrument_found_2026-12-08.log";
    }

    void proposedFileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, windowTitle);
        QFETCH(QString, expected);
        // The date is passed in rather than read from the clock, so the expected names stay fixed.
        QCOMPARE(Logger::ProposedFileName(title, windowTitle, QDate(2026, 12, 8)), expected);
    }
};

QTEST_GUILESS_MAIN(LoggerTest)
#include "tst_logger.moc"
