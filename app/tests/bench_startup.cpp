// How fast the program appears and how quiet it is when idle, on the
// offscreen platform with the default bench:
// - milliseconds from process start to the main window shown, without the
//   splash pause (target: under 400 ms);
// - CPU time and thread wake-ups (context switches) of the idle program over
//   10 s (target: no periodic wake-ups).
// Prints its figures; never fails on a slow machine.

#include "ProbeSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <unistd.h>

namespace {

struct Usage
{
    double cpuMs = 0;
    qint64 switches = 0;
    QStringList busyThreads;
};

QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// CPU time and context switches of every thread of a process.
Usage Measure(qint64 pid, const QMap<QString, qint64>& before = {}, QMap<QString, qint64>* perThread = nullptr)
{
    Usage usage;
    const QString stat = ReadFile(QString("/proc/%1/stat").arg(pid));
    const QStringList fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12)
        usage.cpuMs = (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString status = ReadFile(tasks.filePath(task + "/status"));
        qint64 switches = 0;
        QString name;
        for (const QString& line : status.split('\n')) {
            if (line.startsWith("Name:"))
                name = line.mid(5).trimmed();
            if (line.contains("ctxt_switches:"))
                switches += line.section(':', 1).trimmed().toLongLong();
        }
        usage.switches += switches;
        const QString key = task + " " + name;
        if (perThread)
            perThread->insert(key, switches);
        if (before.contains(key) && switches > before.value(key))
            usage.busyThreads << QString("%1 (+%2)").arg(key).arg(switches - before.value(key));
    }
    return usage;
}

} // namespace

class StartupBenchmark : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir config;

private slots:
    void timeToMainWindow()
    {
        QList<double> times;
        for (int run = 0; run < 5; ++run) {
            QProcess program;
            ProbeSupport::Start(program, config, "shown", true);
            QVERIFY(program.waitForFinished(60000));
            const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
            const QRegularExpressionMatch shown = QRegularExpression("shown ([0-9.]+)").match(output);
            QVERIFY2(shown.hasMatch(), qPrintable(output));
            times << shown.captured(1).toDouble();
        }
        std::sort(times.begin(), times.end());
        qInfo().noquote() << QString("Process start to main window shown (splash pause left out): "
                                     "median %1 ms, best %2 ms, worst %3 ms over %4 runs (target < 400 ms)")
                                 .arg(times.at(times.size() / 2), 0, 'f', 0)
                                 .arg(times.first(), 0, 'f', 0)
                                 .arg(times.last(), 0, 'f', 0)
                                 .arg(times.size());
    }

    void idleProgram()
    {
        QProcess program;
        ProbeSupport::Start(program, config, "idle", true);
        QVERIFY(program.waitForReadyRead(60000));
        QVERIFY(program.readAllStandardOutput().startsWith("shown"));
        // Let the start-up work (device enumeration, update check) settle.
        QTest::qWait(2000);
        QMap<QString, qint64> perThread;
        const Usage before = Measure(program.processId(), {}, &perThread);
        QTest::qWait(10000);
        const Usage after = Measure(program.processId(), perThread);
        program.kill();
        program.waitForFinished(10000);

        qInfo().noquote() << QString("Idle over 10 s: %1 ms CPU, %2 context switches (%3 per second) "
                                     "(target: no periodic wake-ups)")
                                 .arg(after.cpuMs - before.cpuMs, 0, 'f', 0)
                                 .arg(after.switches - before.switches)
                                 .arg((after.switches - before.switches) / 10.0, 0, 'f', 1);
        if (!after.busyThreads.isEmpty())
            qInfo().noquote() << "Threads that woke:" << after.busyThreads.join(", ");
    }
};

QTEST_GUILESS_MAIN(StartupBenchmark)
#include "bench_startup.moc"
