// Whole runs of the Rolvo suite through RunController against the bench's
// simulated reader, the clock accelerated: the person's hands are the
// test's own, acting on the clock when a step dialog asks for them, so the
// time-outs are checked on both sides and a step the suite skipped fails.

#include "Clock.h"
#include "DeviceTypes.h"
#include "RolvoBench.h"
#include "RolvoLibrary.h"
#include "RolvoSuite.h"
#include "RolvoTestCarriage.h"
#include "RolvoTestChartSensor.h"
#include "RunController.h"
#include "SingleTest.h"
#include "TestExitStatus.h"
#include "TestThread.h"
#include "VirtualBus.h"
#include "WholeRun.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <thread>
#include <utility>
#include <vector>

using namespace Kalvex::Bench;

Q_DECLARE_METATYPE(QList<Kalvex::Bench::RolvoFault>)

namespace {

constexpr int kRunTimeoutMs = 60000;

// The person at the reader: reads the step dialog on the screen and, when it
// asks to insert or to pull out the chart, does so after a delay of clock
// time (negative: never). Where a case wants it, the reader's cable is
// pulled and plugged back at once: as the n-th step dialog comes up (before
// the step's first request) or a delay after the first one asked for the
// chart (during its wait, between two polls).
class Hands : public QObject
{
public:
    Hands(std::shared_ptr<SimulatedRolvo> reader, qint64 insertAfterMs, qint64 removeAfterMs,
          int replugAtDialog = 0, qint64 replugWaitingMs = -1)
        : reader(std::move(reader)), insertAfterMs(insertAfterMs), removeAfterMs(removeAfterMs),
          replugAtDialog(replugAtDialog), replugWaitingMs(replugWaitingMs)
    {
        connect(&look, &QTimer::timeout, this, &Hands::Look);
        look.start(5);
        qApp->installEventFilter(this);
    }
    ~Hands() override
    {
        qApp->removeEventFilter(this);
        look.stop();
        for (std::thread& hand : moves)
            hand.join();
    }

    QStringList asked; // the instructions shown, in order

    // Out and back in at once: no question of the worker falls between.
    static void Replug() { VirtualBus::Instance().Replug("rolvo"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The worker waits for the dialog to come up: a replug now comes
        // before the step asks the reader anything.
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && dialog->findChild<QLabel*>("helpText") && ++stepDialogs == replugAtDialog)
            Replug();
        return false;
    }

private:
    void Look()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            const QLabel* text = dialog && dialog->isVisible() ? dialog->findChild<QLabel*>("helpText") : nullptr;
            if (!text || text->text().isEmpty() || seen.contains({dialog, text->text()}))
                continue;
            seen.append({dialog, text->text()});
            asked << text->text();
            const bool insert = text->text().contains("push the test chart");
            if (insert && replugWaitingMs >= 0) {
                const qint64 replugAfter = std::exchange(replugWaitingMs, -1);
                moves.emplace_back([replugAfter] {
                    Kalvex::Clock::Sleep(replugAfter);
                    Replug();
                });
            }
            const qint64 after = insert ? insertAfterMs : removeAfterMs;
            if (after < 0)
                continue;
            auto target = reader;
            moves.emplace_back([target, insert, after] {
                Kalvex::Clock::Sleep(after);
                insert ? target->InsertChart() : target->RemoveChart();
            });
        }
    }

    std::shared_ptr<SimulatedRolvo> reader;
    qint64 insertAfterMs;
    qint64 removeAfterMs;
    int replugAtDialog;
    qint64 replugWaitingMs;
    int stepDialogs = 0;
    QTimer look;
    QList<QPair<QDialog*, QString>> seen; // a dialog may reuse a gone one's address
    std::vector<std::thread> moves;
};

// One run as the main window starts it; the repeat question is answered
// with `repeat` (first answer) and No after that.
struct Run : Kalvex::Testing::WholeRun
{
    int questions = 0;
    bool repeat = false;
    QTimer answer;

    Run()
    {
        QObject::connect(&answer, &QTimer::timeout, &mainWindow, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                QAbstractButton* button = box->button(repeat && questions == 0 ? QMessageBox::Yes : QMessageBox::No);
                ++questions;
                if (!button)
                    button = box->button(QMessageBox::Ok);
                if (button)
                    QTimer::singleShot(0, button, &QAbstractButton::click);
            }
        });
        answer.start(5);
    }
};

QString PathOf(const char* id)
{
    const auto instrument = VirtualBus::Instance().Instrument(id);
    return instrument ? QString::fromStdString(instrument->path) : QString();
}

} // namespace

class RolvoRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void wholeRun_data();
    void wholeRun();
    void stopDuringWait();
    void carriageAtHome_data();
    void carriageAtHome();
    void missingLibrary();
    void missingDevice();
};

void RolvoRuns::initTestCase()
{
    VirtualInstrument reader;
    reader.id = "rolvo";
    reader.deviceType = DeviceTypes::Rolvo;
    reader.serial = "6000042";
    QString error;
    QVERIFY2(VirtualBus::Instance().Load({reader}, &error), qPrintable(error));
}

void RolvoRuns::init()
{
    Kalvex::Clock::SetSpeed(20);
    VirtualBus::Instance().Plug("rolvo");
    RolvoBench::Instance().ClearFaults();
    const auto reader = RolvoBench::Instance().Reader("rolvo");
    QVERIFY(reader);
    reader->RemoveChart();
}

void RolvoRuns::wholeRun_data()
{
    QTest::addColumn<qint64>("insertMs");
    QTest::addColumn<qint64>("removeMs");
    QTest::addColumn<bool>("chartLeftIn");
    QTest::addColumn<QList<RolvoFault>>("faults");
    QTest::addColumn<int>("replugAtDialog");
    QTest::addColumn<qint64>("replugWaitingMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    const qint64 limit = RolvoTestChartSensor::kSeconds * 1000;
    using F = QList<RolvoFault>;
    QTest::newRow("pass") << qint64(2000) << qint64(2000) << false << F{} << 0 << qint64(-1) << int(Kalvex::Passed)
                          << "Move home (from '182.5' mm): Successful";
    QTest::newRow("inserted just in time") << limit - 700 << qint64(1000) << false << F{} << 0 << qint64(-1) << int(Kalvex::Passed)
                                           << "Chart inserted: Successful";
    QTest::newRow("inserted too late") << limit + 700 << qint64(1000) << false << F{} << 0 << qint64(-1) << int(Kalvex::Failed)
                                       << "Chart inserted: Fail (Timeout: the chart sensor did not report the chart inserted within 30 s)";
    QTest::newRow("removed just in time") << qint64(1000) << limit - 700 << false << F{} << 0 << qint64(-1) << int(Kalvex::Passed)
                                          << "Chart removed: Successful";
    QTest::newRow("removed too late") << qint64(1000) << limit + 700 << false << F{} << 0 << qint64(-1) << int(Kalvex::Failed)
                                      << "Chart removed: Fail (Timeout";
    QTest::newRow("sheet left in the feeder") << qint64(1000) << qint64(1000) << true << F{} << 0 << qint64(-1) << int(Kalvex::Passed)
                                              << "Chart removed: Successful\n  Chart inserted: Successful\n  Chart removed: Successful";
    QTest::newRow("nobody inserts") << qint64(-1) << qint64(-1) << false << F{} << 0 << qint64(-1) << int(Kalvex::Failed)
                                    << "Chart inserted: Fail (Timeout";
    QTest::newRow("carriage stuck") << qint64(1000) << qint64(1000) << false << F{RolvoFault::CarriageStuck} << 0 << qint64(-1)
                                    << int(Kalvex::Failed) << "mm): Fail (Carriage blocked at";
    QTest::newRow("chart sensor stuck") << qint64(1000) << qint64(1000) << false << F{RolvoFault::ChartSensorStuck} << 0 << qint64(-1)
                                        << int(Kalvex::Failed) << "Chart inserted: Fail (Timeout";
    QTest::newRow("disconnect") << qint64(1000) << qint64(1000) << false << F{RolvoFault::Disconnect} << 0 << qint64(-1)
                                << int(Kalvex::Failed) << "Serial number Rolvo: Fail (Reader rolvo is not connected - 12)";
    // Out and back in before the reader is asked again: it answers "not
    // open", never "not connected", yet its session is as gone.
    QTest::newRow("replugged during the chart wait")
        << qint64(-1) << qint64(-1) << false << F{} << 0 << qint64(1000) << int(Kalvex::Failed)
        << "Chart inserted: Fail (Reader rolvo is not open - 11)";
    QTest::newRow("replugged between two steps")
        << qint64(1000) << qint64(-1) << false << F{} << 2 << qint64(-1) << int(Kalvex::Failed)
        << "Chart inserted: Successful\n  Chart removed: Fail (Reader rolvo is not open - 11)";
}

void RolvoRuns::wholeRun()
{
    QFETCH(qint64, insertMs);
    QFETCH(qint64, removeMs);
    QFETCH(bool, chartLeftIn);
    QFETCH(QList<RolvoFault>, faults);
    QFETCH(int, replugAtDialog);
    QFETCH(qint64, replugWaitingMs);
    QFETCH(int, status);
    QFETCH(QString, expected);

    const auto reader = RolvoBench::Instance().Reader("rolvo");
    if (chartLeftIn)
        reader->InsertChart();
    for (RolvoFault fault : faults)
        reader->SetFault(fault, true);
    Hands hands(reader, insertMs, removeMs, replugAtDialog, replugWaitingMs);
    Run run;
    Kalvex::History::RunRecord record;
    QObject::connect(&run.controller, &RunController::recorded, &run.mainWindow,
                     [&record](const Kalvex::History::RunRecord& r) { record = r; });
    // A repeat that is offered although it cannot pass is taken, and shows.
    run.repeat = replugAtDialog > 0 || replugWaitingMs >= 0;
    run.controller.SetupTestThread(&TestThread::StartTestRolvo, PathOf("rolvo"));
    QVERIFY2(run.WaitFinished(), "the run did not close");
    QVERIFY2(run.developer.contains(expected), qPrintable(run.developer));
    QCOMPARE(int(run.status), status);
    if (status == int(Kalvex::Passed)) {
        QVERIFY(run.developer.contains("Serial number Rolvo: 6000042"));
        QVERIFY(run.developer.contains("SDK version Rolvo: 3.2.0.41"));
        QCOMPARE(reader->CarriagePosition(), 0.0);
        QCOMPARE(record.instrument.firmware, QString("2.14.0"));
        QVERIFY(!record.tests.empty() && !record.tests.back().attempts.empty());
        const auto& steps = record.tests.back().attempts.back().steps;
        QCOMPARE(steps.back().measurements.size(), size_t(1));
        QCOMPARE(steps.back().measurements.front().value, 0.0);
        QVERIFY(steps.back().measurements.front().passed);
    }
    // A reader that left, however briefly, has lost the run's session:
    // the failure says so, no repeat is offered and the tip is to reconnect.
    if (faults.contains(RolvoFault::Disconnect) || replugAtDialog > 0 || replugWaitingMs >= 0) {
        QCOMPARE(run.questions, 0);
        QVERIFY2(run.user.contains(": Fail (Instrument disconnected)"), qPrintable(run.user));
        QVERIFY2(run.user.contains("Tip:\n" + SingleTest::ReconnectTip()), qPrintable(run.user));
    }
    QVERIFY2(!reader->IsOpen(), "the suite must release the reader");
}

void RolvoRuns::stopDuringWait()
{
    const auto reader = RolvoBench::Instance().Reader("rolvo");
    Hands hands(reader, -1, -1);
    Run run;
    run.controller.SetupTestThread(&TestThread::StartTestRolvo, PathOf("rolvo"));
    QElapsedTimer shown;
    shown.start();
    while (hands.asked.isEmpty() && shown.elapsed() < kRunTimeoutMs)
        QTest::qWait(5);
    QVERIFY(!hands.asked.isEmpty());
    QElapsedTimer stopped;
    stopped.start();
    run.controller.RequestAbort();
    QVERIFY(run.WaitFinished());
    QCOMPARE(int(run.status), int(Kalvex::Aborted));
    // At once: well within one of the reader's polls in real time.
    QVERIFY2(stopped.elapsed() < 2000, qPrintable(QString::number(stopped.elapsed())));
    QVERIFY(run.developer.contains("Chart inserted: Fail (Aborted)"));
}

// The position the reader reports after the move home, judged and recorded
// against its limit: up to 0.5 mm either way, the ends included.
void RolvoRuns::carriageAtHome_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<bool>("home");
    QTest::addColumn<bool>("recorded"); // a text that is no number is no measurement
    QTest::newRow("home") << "0.0" << true << true;
    QTest::newRow("at the limit") << "0.5" << true << true;
    QTest::newRow("at the limit, other side") << "-0.5" << true << true;
    QTest::newRow("just beyond") << "0.51" << false << true;
    QTest::newRow("just beyond, other side") << "-0.51" << false << true;
    QTest::newRow("not a number") << "nan" << false << true;
    QTest::newRow("infinite") << "inf" << false << true;
    QTest::newRow("no number") << "home" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void RolvoRuns::carriageAtHome()
{
    QFETCH(QString, reported);
    QFETCH(bool, home);
    QFETCH(bool, recorded);
    RolvoSuite suite(nullptr, PathOf("rolvo"));
    RolvoTestCarriage test(&suite);
    QCOMPARE(test.ReachedHome(reported), home);
    const std::vector<Kalvex::History::Measurement> measurements = test.TakeMeasurements();
    QCOMPARE(measurements.size(), size_t(recorded ? 1 : 0));
    if (!recorded)
        return;
    const Kalvex::History::Measurement& m = measurements.front();
    QCOMPARE(m.name, QString("Carriage home position"));
    QCOMPARE(m.unit, QString("mm"));
    QCOMPARE(m.passed, home);
    QVERIFY(m.value == reported.toDouble() || (std::isnan(m.value) && reported == "nan"));
    QCOMPARE(m.low, std::optional<double>(-0.5));
    QCOMPARE(m.high, std::optional<double>(0.5));
    QVERIFY(m.lowInclusive && m.highInclusive);
}

void RolvoRuns::missingLibrary()
{
    using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;
    RolvoLibrary::ReloadForTesting("NoSuchRolvoLibrary");
    {
        Run run;
        run.controller.SetupTestThread(&TestThread::StartTestRolvo, PathOf("rolvo"));
        QVERIFY(run.WaitFinished());
        QCOMPARE(int(run.status), int(Kalvex::Failed));
        QVERIFY2(run.developer.contains("SDK version Rolvo: \n"), qPrintable(run.developer));
        QVERIFY2(run.developer.contains("Open reader '" + PathOf("rolvo") + "': Fail (library not found: NoSuchRolvoLibrary"),
                 qPrintable(run.developer));
    }
    RolvoLibrary::ReloadForTesting("Ulo_Rolvo");
}

// A reader that is not (or no longer) connected runs the missing-device
// suite, whose listing names the readers that are.
void RolvoRuns::missingDevice()
{
    Run run;
    run.controller.SetupTestThread(&TestThread::StartTestRolvo, "/no/such/reader");
    QVERIFY(run.WaitFinished());
    QCOMPARE(int(run.status), int(Kalvex::Failed));
    QVERIFY2(run.developer.contains("\n  Rolvo:  " + PathOf("rolvo") + "\n"), qPrintable(run.developer));
}

QTEST_MAIN(RolvoRuns)
#include "tst_rolvo_runs.moc"
