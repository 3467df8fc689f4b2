// Whole runs of the Lumeno suite through RunController against the bench's
// simulated colorimeter, which measures the colours the emission dialog
// really shows (through a panel that takes its time to show a new colour).
// The person is the test: answers the screen type, lays the instrument on a
// plan surface when told, hangs it on the target and continues.

#include "Clock.h"
#include "DeviceTypes.h"
#include "Lumeno2Suite.h"
#include "LumenoBench.h"
#include "RunController.h"
#include "TestExitStatus.h"
#include "TestThread.h"
#include "VirtualBus.h"
#include "WholeRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace Kalvex::Bench;

namespace {

constexpr int kRunTimeoutMs = 120000;

enum class Replug {
    None,
    WhileWaiting,        // while the program waits for Continue, before it is given
    BetweenMeasurements, // after the white measurement, before the gray one
};

VirtualInstrument Make(const char* id, const char* serial, const char* revision)
{
    VirtualInstrument instrument;
    instrument.id = id;
    instrument.deviceType = DeviceTypes::Lumeno;
    instrument.serial = serial;
    instrument.revision = revision;
    return instrument;
}

// Out and back in at once: no question of the worker falls between.
void ReplugNow(const QString& id)
{
    VirtualBus::Instance().Replug(id);
}

// One run as the main window starts it, with the person's part.
class Run : public Kalvex::Testing::WholeRun
{
public:
    Run(const QString& id, bool lcd, Replug replug) : id(id), lcd(lcd), replug(replug)
    {
        connect(&controller, &RunController::log, &mainWindow, [this](const QString&, const QString& d) {
            // The log of a step reaches this thread before the next step's
            // colour does, and the measurement waits for that colour.
            if (this->replug == Replug::BetweenMeasurements && d.contains("White measurement: Successful"))
                ReplugNow(this->id);
        });
        dialogShown = [this](QDialog* dialog) {
            QPointer<QDialog> shown(dialog);
            QTimer::singleShot(0, this, [this, shown] {
                if (shown)
                    Handle(shown);
            });
        };
    }

    int repeatQuestions = 0;

private:
    void Handle(QDialog* dialog)
    {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box) {
            // The emission dialog: hang the instrument on its target, continue.
            const auto lumeno = LumenoBench::Instance().Instrument(id);
            lumeno->HangOnScreen();
            if (replug == Replug::WhileWaiting)
                ReplugNow(id);
            QTest::keyClick(dialog, Qt::Key_Return);
            return;
        }
        const QString text = box->text() + "\n" + box->informativeText();
        QAbstractButton* button = nullptr;
        if (text.contains("screen type")) {
            for (QAbstractButton* choice : box->buttons()) {
                if (choice->text() == (lcd ? "LCD" : "CRT"))
                    button = choice;
            }
        } else if (text.contains("plan surface")) {
            LumenoBench::Instance().Instrument(id)->Place(LumenoPlacement::Covered);
            button = box->button(QMessageBox::Ok);
        } else if (text.contains("repeat")) {
            ++repeatQuestions;
            button = box->button(QMessageBox::No);
        }
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            button->click();
    }

    const QString id;
    const bool lcd;
    const Replug replug;
};

} // namespace

Q_DECLARE_METATYPE(Replug)

class LumenoRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(VirtualBus::Instance().Load({Make("v1", "LUM-20114", "1.0"), Make("v2", "LUM-31007", "2.1")}, &error),
                 qPrintable(error));
    }

    void init()
    {
        // Slow enough that a measurement taken at once, without the wait
        // for the screen, comes well within the panel's response time.
        Kalvex::Clock::SetSpeed(4);
        for (const auto& lumeno : LumenoBench::Instance().Instruments()) {
            for (LumenoFault fault : LumenoFaults().All())
                lumeno->SetFault(fault, false);
            lumeno->Place(LumenoPlacement::Loose);
        }
    }

    void wholeRun_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("lcd");
        QTest::addColumn<Replug>("replug");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("calibration");
        QTest::addColumn<QString>("expected");

        // Each colour is measured once the screen shows it, not while the
        // panel still goes over from the one before.
        QTest::newRow("second version, LCD") << "v2" << true << Replug::None << int(Kalvex::Passed) << -1
                                             << "Screen type: LCD\n  Prepare Lumeno for emission measurement: Successful\n  White";
        QTest::newRow("second version, CRT") << "v2" << false << Replug::None << int(Kalvex::Passed) << 0
                                             << "Calibrate on white: Successful";
        // The first version calibrates on the plan surface for the screen
        // type the person chose.
        QTest::newRow("first version, LCD") << "v1" << true << Replug::None << int(Kalvex::Passed) << 1
                                            << "Calibrate on plan surface: Successful";
        QTest::newRow("first version, CRT") << "v1" << false << Replug::None << int(Kalvex::Passed) << 0
                                            << "Screen type: CRT\n  Calibrate on plan surface: Successful";
        // Out and back in within one look at the bus: the session is gone.
        QTest::newRow("replugged while waiting") << "v2" << true << Replug::WhileWaiting << int(Kalvex::Failed) << -1
                                                 << "Prepare Lumeno for emission measurement: Fail (The Lumeno was disconnected)";
        QTest::newRow("replugged between measurements")
            << "v1" << true << Replug::BetweenMeasurements << int(Kalvex::Failed) << 1
            << "Gray measurement: Fail (The Lumeno was disconnected: Measurement failed with code -10)";
    }

    void wholeRun()
    {
        QFETCH(QString, id);
        QFETCH(bool, lcd);
        QFETCH(Replug, replug);
        QFETCH(int, status);
        QFETCH(int, calibration);
        QFETCH(QString, expected);

        // The toolkit opens the first Lumeno present: only the one under test is.
        for (const auto& lumeno : LumenoBench::Instance().Instruments()) {
            if (lumeno->Id() == id)
                VirtualBus::Instance().Plug(lumeno->Id());
            else
                VirtualBus::Instance().Unplug(lumeno->Id());
        }
        const auto lumeno = LumenoBench::Instance().Instrument(id);
        QVERIFY(lumeno);
        const QStringList paths = Lumeno2Suite::ConnectedDevicePaths();
        QCOMPARE(paths.size(), 1);
        Run run(id, lcd, replug);
        run.controller.SetupTestThread(&TestThread::StartTestLumeno2, paths.front());
        QVERIFY2(run.WaitFinished(kRunTimeoutMs), "the run did not close");
        QVERIFY2(run.developer.contains(expected), qPrintable(run.developer));
        QCOMPARE(int(run.status), status);
        QCOMPARE(lumeno->SelectedCalibration(), calibration);
        if (replug != Replug::None) {
            QCOMPARE(run.repeatQuestions, 0);
            QVERIFY2(run.user.contains(": Fail (The Lumeno was disconnected)"), qPrintable(run.user));
        }
        QVERIFY2(!lumeno->IsOpen(), "the suite must close the instrument");
    }
};

QTEST_MAIN(LumenoRuns)
#include "tst_lumeno_runs.moc"
