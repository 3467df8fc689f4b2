// kalvex-scenario: plays a whole diagnostic run from a scenario file against
// the real main window, offscreen, on the virtual bench.
//
//   kalvex-scenario run FILE [--report OUT] [--speed N] [--masked] [--pictures DIR]
//                            [--time-limit S] [--inject stop@MS|unplug:ID@MS] [--facts OUT.json]
//                            [--record OUT.json]
//   kalvex-scenario sweep FILE [--points N] [--speed N]
//   kalvex-scenario from-report REPORT [--out FILE] [--check]
//
// Exit codes of run: 0 PASS, 1 FAIL, 2 ABORT, 3 the scenario cannot be run,
// 4 its time limit ran out. Of sweep: 0 no replay flagged, 1 one was, 3 the
// scenario cannot be run. Of from-report: 0 written (with --check: the
// replay shows the report's steps and results), 1 the replay differs, 3 the
// report cannot be read.

#include "Application.h"
#include "BenchOperator.h"
#include "Clock.h"
#include "FromReport.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "RecordCheck.h"
#include "ReportCompare.h"
#include "ReportMask.h"
#include "ScenarioFile.h"
#include "ScenarioRunner.h"
#include "Sweep.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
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
    double timeLimitSeconds = 0; // 0: the scenario's
    std::optional<Injection> injection;
    QString facts;
    QString record;
};

void Usage()
{
    std::fprintf(stderr, "usage: kalvex-scenario run FILE [--report OUT] [--speed N] [--masked] [--pictures DIR]\n"
                         "                            [--time-limit S] [--inject stop@MS|unplug:ID@MS] [--facts OUT.json]\n"
                         "                            [--record OUT.json]\n"
                         "       kalvex-scenario sweep FILE [--points N] [--speed N]\n"
                         "       kalvex-scenario from-report REPORT [--out FILE] [--check]\n");
}

// A speed the player can follow, or nothing and why.
bool ReadSpeed(const QString& text, double* speed, QString* why)
{
    bool ok = false;
    *speed = text.toDouble(&ok);
    if (!ok || !std::isfinite(*speed) || *speed < kSlowestSpeed)
        *why = QString("--speed %1: the speed must be a number from %2 to %3").arg(text).arg(kSlowestSpeed).arg(kFastestSpeed);
    else if (*speed > kFastestSpeed)
        *why = QString("--speed %1: the fastest speed is %2; faster, the program's waits of a few seconds pass in "
                       "less real time than the player needs to see and answer its dialogs")
                   .arg(text).arg(kFastestSpeed);
    return why->isEmpty();
}

// Paths of the command line are the caller's: they are made absolute here,
// before the program makes its own folder the current one.
bool ParseArguments(int argc, char* argv[], Options& options, QString* why)
{
    if (argc < 3 || QString(argv[1]) != "run")
        return false;
    options.file = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == "--report" && i + 1 < argc) {
            options.report = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (argument == "--speed" && i + 1 < argc) {
            if (!ReadSpeed(QString::fromLocal8Bit(argv[++i]), &options.speed, why))
                return false;
        } else if (argument == "--pictures" && i + 1 < argc) {
            options.pictures = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (argument == "--inject" && i + 1 < argc) {
            options.injection = Injection::Parse(QString::fromLocal8Bit(argv[++i]), why);
            if (!options.injection)
                return false;
        } else if (argument == "--time-limit" && i + 1 < argc) {
            const QString text = QString::fromLocal8Bit(argv[++i]);
            bool ok = false;
            options.timeLimitSeconds = text.toDouble(&ok);
            if (!ok || !(options.timeLimitSeconds >= 1 && options.timeLimitSeconds <= kLongestTimeLimitSeconds)) {
                *why = QString("--time-limit %1: give seconds of clock time from 1 to %2").arg(text)
                           .arg(kLongestTimeLimitSeconds);
                return false;
            }
        } else if (argument == "--facts" && i + 1 < argc) {
            options.facts = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (argument == "--record" && i + 1 < argc) {
            options.record = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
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

// The fault sweep; it needs no window, its replays are players of their own.
int SweepMain(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    Sweep::Options options;
    options.file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    options.player = QCoreApplication::applicationFilePath();
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == "--points" && i + 1 < argc) {
            bool ok = false;
            options.points = QString(argv[++i]).toInt(&ok);
            if (!ok || options.points < 1 || options.points > 100) {
                std::fprintf(stderr, "--points: give a number of moments per action from 1 to 100\n");
                return ExitUnrunnable;
            }
        } else if (argument == "--speed" && i + 1 < argc) {
            // A slow sweep shows the waits that Stop does not cut short:
            // at high speed a few real milliseconds hide them.
            QString why;
            if (!ReadSpeed(QString::fromLocal8Bit(argv[++i]), &options.speed, &why)) {
                std::fprintf(stderr, "%s\n", qPrintable(why));
                return ExitUnrunnable;
            }
        } else {
            std::fprintf(stderr, "usage: kalvex-scenario sweep FILE [--points N] [--speed N]\n");
            return ExitUnrunnable;
        }
    }
    QString error;
    const auto scenario = LoadScenario(options.file, &error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return ExitUnrunnable;
    }
    return Sweep(*scenario, options).Run();
}

// Plays the scenario in a player of its own, so that the run has the
// process to itself, and reads the report it saved. Null, with the reason
// in why, when no report came.
std::optional<SavedReport> Replay(const QString& scenarioFile, const QString& folder, QString* why)
{
    const QString reportFile = QDir(folder).filePath("replay.log");
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    player.setProcessEnvironment(environment);
    player.setProcessChannelMode(QProcess::SeparateChannels);
    player.start(QCoreApplication::applicationFilePath(), {"run", scenarioFile, "--report", reportFile});
    player.waitForFinished(-1);
    const int code = player.exitStatus() == QProcess::NormalExit ? player.exitCode() : -1;
    QFile file(reportFile);
    if (code < 0 || code > ExitAbort || !file.open(QIODevice::ReadOnly)) {
        *why = QString("the replay gave no report (exit %1): %2").arg(code).arg(QString::fromLocal8Bit(player.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    QString error;
    auto report = ReadReport(file.readAll(), &error);
    if (!report)
        *why = "the replay's report cannot be read: " + error;
    return report;
}

// from-report: a customer's report turned into a scenario that replays it,
// and with --check replayed and compared step by step.
int FromReportMain(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Standard error is for what the report does not tell, not for the
    // bench's and the libraries' chatter.
    QLoggingCategory::setFilterRules("*.info=false\n*.debug=false");
    const QString input = QString::fromLocal8Bit(argv[2]);
    QString out;
    bool check = false;
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == "--out" && i + 1 < argc) {
            out = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (argument == "--check") {
            check = true;
        } else {
            Usage();
            return ExitUnrunnable;
        }
    }
    QFile source(input);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", qPrintable(input), qPrintable(source.errorString()));
        return ExitUnrunnable;
    }
    QString error;
    const auto report = ReadReport(source.readAll(), &error);
    const auto scenario = report ? FromReport::Build(*report, QFileInfo(input).fileName(), &error) : std::nullopt;
    if (!scenario) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(input), qPrintable(error));
        return ExitUnrunnable;
    }
    // The player must take what was written, or nothing is written.
    QTemporaryDir folder;
    const QString file = out.isEmpty() ? folder.filePath("replay.json") : out;
    if (!ParseScenario(scenario->ScenarioText(), file, &error)) {
        std::fprintf(stderr, "%s: the scenario made from it is refused by the player: %s\n", qPrintable(input),
                     qPrintable(error));
        return ExitUnrunnable;
    }
    for (const QString& note : scenario->Notes())
        std::fprintf(stderr, "%s\n", qPrintable(note));
    if (out.isEmpty() && !check) {
        std::printf("%s", scenario->ScenarioText().constData());
        return ExitPass;
    }
    QFile written(file);
    if (!written.open(QIODevice::WriteOnly) || written.write(scenario->ScenarioText()) < 0) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", qPrintable(file), qPrintable(written.errorString()));
        return ExitUnrunnable;
    }
    written.close();
    if (!check)
        return ExitPass;
    const auto replay = Replay(file, folder.path(), &error);
    if (!replay) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return ExitFail;
    }
    const QStringList differences = CompareReports(report->developer, replay->developer);
    for (const QString& difference : differences)
        std::printf("%s\n", qPrintable(difference));
    std::printf("%s\n", differences.isEmpty() ? "the replay shows the report's steps and results"
                                               : qPrintable(QString("%1 difference(s)").arg(differences.size())));
    return differences.isEmpty() ? ExitPass : ExitFail;
}

// Writes what the run left for the sweep to judge.
void WriteFacts(const QString& fileName, const ReplayFacts& facts)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(facts.ToJson()).toJson()) < 0)
        std::fprintf(stderr, "the facts cannot be written to %s: %s\n", qPrintable(fileName),
                     qPrintable(file.errorString()));
}

// Writes the run's record and says whether it tells the report's story.
QString WriteRecord(const QString& fileName, const Kalvex::History::RunRecord& record)
{
    if (record.uid.isEmpty())
        return "\nrecord: no run ended, nothing written";
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(record.ToJsonText()) < 0)
        return QString("\nrecord: cannot be written to %1: %2").arg(fileName, file.errorString());
    const QStringList problems = RecordDisagreements(record, record.report);
    if (problems.isEmpty())
        return "\nrecord: matches the report";
    return "\nrecord: differs from the report:\n  " + problems.join("\n  ");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && QString(argv[1]) == "sweep")
        return SweepMain(argc, argv);
    if (argc >= 3 && QString(argv[1]) == "from-report")
        return FromReportMain(argc, argv);

    Options options;
    QString argumentError;
    if (!ParseArguments(argc, argv, options, &argumentError)) {
        if (argumentError.isEmpty())
            Usage();
        else
            std::fprintf(stderr, "%s\n", qPrintable(argumentError));
        return ExitUnrunnable;
    }
    QString error;
    auto scenario = LoadScenario(options.file, &error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return ExitUnrunnable;
    }
    if (options.timeLimitSeconds > 0)
        scenario->timeLimitSeconds = options.timeLimitSeconds;

    if (!options.pictures.isEmpty() && !QDir().mkpath(options.pictures)) {
        std::fprintf(stderr, "%s: the folder for pictures cannot be made: %s\n", qPrintable(options.file),
                     qPrintable(options.pictures));
        return ExitUnrunnable;
    }

    // The run never touches the person's own settings, history or screen.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qunsetenv("KALVEX_HISTORY");
    qunsetenv("KALVEX_HISTORY_QUEUE");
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
    const double speed = options.speed > 0 ? options.speed : scenario->speed > 0 ? scenario->speed : kDefaultSpeed;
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
        if (!scenario->earlierRuns.empty()) {
            Kalvex::History::HistoryStore history(window.HistoryLocation());
            QString historyError;
            if (!history.Open(&historyError) || !history.WriteAll(scenario->earlierRuns, &historyError)) {
                message = QString("%1: earlierRuns: %2").arg(options.file, historyError);
                QTimer::singleShot(0, &window, &QWidget::close);
                return;
            }
        }
        runner = new ScenarioRunner(window, *scenario, bench);
        runner->setParent(&window);
        if (options.injection)
            runner->Inject(*options.injection);
        QObject::connect(runner, &ScenarioRunner::Done, &window, [&](int code, QString text) {
            exitCode = code;
            message = text;
            largestGap = runner->LargestGuiGapMs();
            runner->SaveWindowPicture("main-window-after");
            WhenNoRunIsLeft(window, [&] { runner->AfterRun([&](const QString& problem) {
                for (const QString& note : runner->AfterRunNotes())
                    message += "\n" + note;
                if (!problem.isEmpty()) {
                    message += "\n" + problem;
                    exitCode = ExitUnrunnable;
                }
                pictures = runner->Pictures();
                // Saved through the program's own path. A report that cannot
                // be saved where asked ends the scenario as unrunnable; the
                // log then goes into the run's temporary folder, like a run
                // without --report, so that closing has nothing to ask.
                bool kept = false;
                if (!options.report.isEmpty() && exitCode <= ExitAbort) {
                    QString saveError;
                    kept = window.SaveReport(options.report, &saveError);
                    if (!kept) {
                        message = QString("%1: the report cannot be saved as %2: %3 (the run ended: %4)")
                                      .arg(options.file, options.report, saveError, message);
                        exitCode = ExitUnrunnable;
                    } else if (!saveError.isEmpty()) {
                        message += QString("\nthe record beside the report cannot be saved: %1").arg(saveError);
                    }
                }
                if (!kept)
                    window.SaveReport(home.filePath("report.log"), nullptr);
                if (!options.facts.isEmpty())
                    WriteFacts(options.facts, runner->Facts());
                if (!options.record.isEmpty())
                    message += WriteRecord(options.record, window.LastRecord());
                const QString report = window.Report().ReportText();
                std::printf("%s\n", qPrintable(options.masked ? MaskedReport(report) : report));
                std::fflush(stdout);
                QCoreApplication::quit();
            }); });
        });
        if (!options.pictures.isEmpty()) {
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
