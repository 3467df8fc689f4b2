// The whole program ends with exit code 0: after a normal close and after
// an exception that escapes a handler, which it reports on standard output.

#include "ProbeSupport.h"

#include <QProcess>
#include <QtTest>

class ProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void exitCodeIsZero_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("withBench");
        QTest::newRow("window closed") << "close" << "" << false;
        QTest::newRow("standard exception")
            << "throw" << "Sorry, 'Kalvex' crashed with an exception: probe failure\n" << false;
        QTest::newRow("other exception") << "throw-unknown" << "Sorry, 'Kalvex' crashed with an unknown exception\n"
                                         << false;
        // The run is stopped and its worker joined before the window goes;
        // the report it made is offered for saving.
        QTest::newRow("exception during a run")
            << "throw-in-run"
            << "Sorry, 'Kalvex' crashed with an exception: probe failure during a run\n"
               "asked: Test report was not saved\nreport ends: *** ABORT ***\n"
            << true;
    }

    void exitCodeIsZero()
    {
        QFETCH(QString, mode);
        QFETCH(QString, output);
        QFETCH(bool, withBench);
        QTemporaryDir config;
        QProcess program;
        ProbeSupport::Start(program, config, mode, withBench);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), output);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
