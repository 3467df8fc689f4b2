#pragma once

// Runs kalvex_probe (the program with a hook) in settings and data of its
// own whose update check reads a local file that does not exist, so that
// nothing reaches the internet.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace ProbeSupport {

inline void Start(QProcess& program, const QTemporaryDir& config, const QString& mode, bool withBench)
{
    QDir(config.path()).mkpath("Ombrix");
    QFile settings(config.filePath("Ombrix/Kalvex.conf"));
    if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        settings.write("[General]\nUpdateServer=no-update-service.json\nlanguage=en\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    // The runs' records go into a history of the probe's own.
    environment.insert("XDG_DATA_HOME", config.filePath("data"));
    environment.remove("KALVEX_HISTORY");
    environment.remove("KALVEX_HISTORY_QUEUE");
    if (!withBench)
        environment.insert("KALVEX_BENCH_LIBRARY", "none");
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + "/kalvex_probe", {mode});
}

} // namespace ProbeSupport
