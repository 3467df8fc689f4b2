// kalvex-scenario: plays a whole diagnostic run from a scenario file against
// the real main window, offscreen, on the virtual bench.
//
//   kalvex-scenario run FILE [--report OUT] [--speed N] [--masked] [--pictures DIR]
//
// Exit codes: 0 PASS, 1 FAIL, 2 ABORT, 3 the scenario cannot be run,
// 4 its time limit ran out.

#include "Application.h"
#include "BenchOperator.h"
#include "Clock.h"
#include "MainWindow.h"
#include "ReportMask.h"
#include "ScenarioFile.h"
#include "ScenarioRunner.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Kalvex::Scenario;

namespace {

struct Options
{
    QString file;
    QString report;
    double speed = 0;
    bool masked = false;
    QString pictures;
};

// Fast, yet with room for a busy machine: the shortest wait a run
// judges by (the button time-out, 30 s) still lasts 150 ms real.
constexpr double kFastestSpeed = 200.0;

void Usage()
{
    std::fprintf(stderr, "usage: kalvex-scenario run FILE [--report OUT] [--speed N] [--masked] [--pictures DIR]\n");
}

bool ParseArguments(int argc, char* argv[], Options& options)
{
    if (argc < 3 || QString(argv[1]) != "run")
        return false;
    options.file = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == "--report" && i + 1 < argc) {
            options.report = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == "--speed" && i + 1 < argc) {
            bool ok = false;
            options.speed = QString(argv[++i]).toDouble(&ok);
            if (!ok || options.speed <= 0)
                return false;
        } else if (argument == "--pictures" && i + 1 < argc) {
            options.pictures = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == "--masked") {
            options.masked = true;
        } else {
            return false;
        }
    }
    return true;
}

// Calls then() once no run is left: a run that is still going (time limit,
// unanswerable scenario) is stopped and its questions dismissed first.
void WhenNoRunIsLeft(MainWindow& window, std::function<void()> then)
{
    if (window.IsRunning()) {
        window.StopTest();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        }
        QTimer::singleShot(20, &window, [&window, then] { WhenNoRunIsLeft(window, then); });
        return;
    }
    then();
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        Usage();
        return ExitUnrunnable;
    }
    QString error;
    const auto scenario = LoadScenario(options.file, &error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return ExitUnrunnable;
    }

    // The run never touches the person's own settings or screen.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        QFile bench(home.filePath("bench.json"));
        if (!bench.open(QIODevice::WriteOnly) || bench.write(BenchOperator::BenchFile(*scenario)) < 0) {
            std::fprintf(stderr, "%s: the bench file cannot be written: %s\n", qPrintable(options.file),
                         qPrintable(bench.errorString()));
            return ExitUnrunnable;
        }
        qputenv("KALVEX_BENCH_FILE", bench.fileName().toLocal8Bit());
    }
    const double speed = options.speed > 0 ? options.speed : scenario->speed > 0 ? scenario->speed : kFastestSpeed;
    Kalvex::Clock::SetSpeed(speed);
    {
        QSettings settings(home.filePath("config/Ombrix/Kalvex.conf"), QSettings::IniFormat);
        settings.setValue("language", scenario->language);
        settings.setValue("savePath", scenario->savePath);
    }

    int exitCode = ExitUnrunnable;
    QString message;
    qint64 largestGap = 0;
    BenchOperator bench;
    ScenarioRunner* runner = nullptr; // lives as long as the main window
    QStringList pictures;

    Kalvex::StartOptions start;
    start.splashMs = 0;
    start.onShown = [&](MainWindow& window) {
        QString setUpError;
        if (!bench.SetUp(*scenario, &setUpError)) {
            message = QString("%1: bench: %2").arg(options.file, setUpError);
            QTimer::singleShot(0, &window, &QWidget::close);
            return;
        }
        runner = new ScenarioRunner(window, *scenario, bench);
        runner->setParent(&window);
        QObject::connect(runner, &ScenarioRunner::Done, &window, [&](int code, QString text) {
            exitCode = code;
            message = text;
            largestGap = runner->LargestGuiGapMs();
            runner->SaveWindowPicture("main-window-after");
            pictures = runner->Pictures();
            WhenNoRunIsLeft(window, [&] {
                // Saved through the program's own path; without --report into
                // the run's temporary folder, so that closing has nothing to ask.
                const bool keep = !options.report.isEmpty() && exitCode <= ExitAbort;
                window.SaveLogFile(keep ? QFileInfo(options.report).absoluteFilePath() : home.filePath("report.log"));
                const QString report = window.Report().ReportText();
                std::printf("%s\n", qPrintable(options.masked ? MaskedReport(report) : report));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
        if (!options.pictures.isEmpty() && QDir().mkpath(options.pictures)) {
            runner->KeepPictures(options.pictures);
            runner->SaveWindowPicture("main-window-before");
        }
        runner->Start();
    };
    Kalvex::RunApplication(1, argv, start);

    std::fprintf(stderr, "%s\nlargest GUI stall: %lld ms\n", qPrintable(message), static_cast<long long>(largestGap));
    if (!pictures.isEmpty())
        std::fprintf(stderr, "pictures:\n  %s\n", qPrintable(pictures.join("\n  ")));
    return exitCode;
}
