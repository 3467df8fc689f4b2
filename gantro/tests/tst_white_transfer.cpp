// Whole white transfers through RunController against the bench, the clock
// accelerated: the automatic operator's run and what the table keeps, the
// limits (L* of the white reference, the serial numbers), each way a wait
// ends, and the table that is not the one picked. Where a case walks the
// transfer itself, the operator is off and the case acts as the person.

#include "SuiteRun.h"

#include "GantroBench.h"
#include "GantroHands.h"
#include "GantroWhiteTransfer.h"
#include "TestThread.h"
#include "UloStandIn.h"

#include <QAbstractButton>

#include <cmath>

using namespace TavioTesting;

namespace {

constexpr int StepTimeoutMs = 10000;

std::shared_ptr<SimulatedGantro> Table(const char* id = "gantro")
{
    return GantroBench::Instance().Table(id);
}

std::shared_ptr<SimulatedTavio> Tavio()
{
    return TavioBench::Instance().Instrument("mounted");
}

VirtualInstrument Unplugged(VirtualInstrument instrument)
{
    instrument.connected = false;
    return instrument;
}

QString Tail(const SuiteRun& run)
{
    return "\n----\n" + run.developer.right(1500) + "\n----\n" + run.boxes.join("\n");
}

void SetOperator(bool on)
{
    TavioBench::Instance().Operator().SetEnabled(on);
    GantroHands::Instance().SetEnabled(on);
}

QPushButton* ContinueButton()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* button = window->findChild<QPushButton*>("continueButton"); button && button->isVisible())
            return button;
    }
    return nullptr;
}

bool ContinueEnabled()
{
    QPushButton* button = ContinueButton();
    return button && button->isEnabled();
}

// Clicks Continue as soon as the transfer enables it.
bool ClickContinue()
{
    if (!SuiteRun::WaitFor(ContinueEnabled, StepTimeoutMs))
        return false;
    ContinueButton()->click();
    return true;
}

bool Showing(const char* text)
{
    if (SuiteRun::WaitFor([text] { return SuiteRun::DialogShowing(text) != nullptr; }, StepTimeoutMs))
        return true;
    qWarning("no dialog shows \"%s\"", text);
    return false;
}

// The waits of the transfer, in order.
enum class Stage { Connect, Calibration, Measurement, Insert, End };

// Does what the person does up to the wait of stage (the operator is off).
bool WalkTo(Stage stage)
{
    if (!Showing("Unplug your Tavio from the Gantro"))
        return false;
    if (stage == Stage::Connect)
        return true;
    if (!VirtualBus::Instance().Dismount("mounted") || !ClickContinue()
        || !Showing("placed properly on the matching white tile"))
        return false;
    if (stage == Stage::Calibration)
        return true;
    Tavio()->Place(TavioPlacement::WhiteTile);
    Tavio()->PressButton();
    if (!Showing("Turn the height adjustment wheel"))
        return false;
    if (stage == Stage::Measurement)
        return true;
    Tavio()->PlaceOnWhiteReference();
    Tavio()->PressButton();
    if (!Showing("Disconnect the Tavio with serial number"))
        return false;
    if (stage == Stage::Insert)
        return true;
    return VirtualBus::Instance().Mount("mounted", "gantro") && ClickContinue();
}

// The pictures the transfer's dialog showed, in order, each once.
class PictureRecorder : public QObject
{
public:
    PictureRecorder() { qApp->installEventFilter(this); }
    ~PictureRecorder() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "picture") {
            const QString picture = watched->property("picture").toString();
            if (shown.isEmpty() || shown.last() != picture)
                shown << picture;
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Stage)

class WhiteTransferTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(VirtualBus::Instance().Load({Make("gantro", DeviceTypes::Gantro, "20114", "1.0"),
                                              Make("mounted", DeviceTypes::Tavio, "1300001", "E", "gantro"),
                                              Unplugged(Make("gantro-2", DeviceTypes::Gantro, "20115", "1.0")),
                                              Unplugged(Make("gantro-100", DeviceTypes::Gantro, "100", "1.0")),
                                              Unplugged(Make("gantro-101", DeviceTypes::Gantro, "101", "1.0"))},
                                             &error),
                 qPrintable(error));
    }

    void init()
    {
        for (const char* table : {"gantro-2", "gantro-100", "gantro-101"})
            VirtualBus::Instance().Unplug(table);
        VirtualBus::Instance().Plug("gantro");
        VirtualBus::Instance().Plug("mounted");
        if (VirtualBus::Instance().Instrument("mounted")->table != "gantro")
            QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        GantroBench::Instance().ClearFaults();
        ResetBench();
        Kalvex::Clock::SetSpeed(1000);
        for (const auto& table : GantroBench::Instance().Tables())
            table->RestoreFactoryWhiteBase();
    }

    void cleanup()
    {
        SetOperator(false);
        Kalvex::Clock::SetSpeed(1000);
    }

    // The operator's transfer: each step in order, the pictures by the
    // Tavio's revision, the measured white base in the table, and a Gantro
    // run afterwards calibrates against it.
    void passStoresTheWhiteBase_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("insertPicture");
        QTest::newRow("revision E") << "E" << "Gantro2UloRevE.png";
        QTest::newRow("revision D") << "D" << "Gantro2UloRevA.png";
    }

    void passStoresTheWhiteBase()
    {
        QFETCH(QString, revision);
        QFETCH(QString, insertPicture);
        Tavio()->SetOptionOverride("HWRevision", revision);
        SetOperator(true);
        PictureRecorder pictures;
        SuiteRun run;
        run.Start("gantro", &TestThread::StartGantroWhiteTransfer);
        QVERIFY2(run.WaitFinished(), qPrintable(Tail(run)));
        QVERIFY2(run.status == Kalvex::Passed, qPrintable(Tail(run)));
        QVERIFY2(run.developer.contains("Gantro White Transfer\n  Connection: Successful\n"
                                        "  Connect Tavio as standalone instrument: Successful\n"
                                        "  Tavio Calibration: Successful\n"
                                        "  Measure Gantro White Reference: Successful\n"
                                        "  Insert Tavio into Gantro: Successful\n"
                                        "  Save new White Base in Gantro: Successful\n"),
                 qPrintable(run.developer));
        QCOMPARE(pictures.shown, (QStringList{"GantroW1.jpg", "GantroW2.jpg", insertPicture}));
        QVERIFY(!Table()->WhiteBase().empty());
        QVERIFY2(std::abs(Table()->WhiteBaseLightness() - SimulatedGantro::WhiteReferenceL) < 0.1,
                 qPrintable(QString::number(Table()->WhiteBaseLightness())));

        SuiteRun gantroRun;
        gantroRun.Start("gantro", &TestThread::StartTestGantro);
        QVERIFY(gantroRun.WaitFinished());
        QVERIFY2(gantroRun.status == Kalvex::Passed, qPrintable(Tail(gantroRun)));
    }

    // A white base measured on the Tavio's own tile passes the transfer
    // (it is white) but is not the table's: the next Gantro run's
    // calibration fails against it.
    void aWrongWhiteBaseFailsTheNextGantroRun()
    {
        SuiteRun run;
        run.Start("gantro", &TestThread::StartGantroWhiteTransfer);
        QVERIFY(WalkTo(Stage::Measurement));
        Tavio()->PressButton(); // still on its own tile
        QVERIFY(Showing("Disconnect the Tavio with serial number"));
        QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        QVERIFY(ClickContinue());
        QVERIFY(run.WaitFinished());
        QVERIFY2(run.status == Kalvex::Passed, qPrintable(Tail(run)));

        SetOperator(true);
        SuiteRun gantroRun;
        gantroRun.Start("gantro", &TestThread::StartTestGantro);
        QVERIFY(gantroRun.WaitFinished());
        QVERIFY2(gantroRun.developer.contains("Calibration test: Fail (Gantro white tile dirty - 'White tile dE "),
                 qPrintable(Tail(gantroRun)));
    }

    // What the white reference must show, what the serial numbers must
    // read, and a second table: each fails (or passes) at its step. The
    // white reference's step records its darkest and brightest reflectance
    // (above 0, at most 2) and its L* (above 50) with their verdicts.
    void judgements_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QString>("developerHas");
        QTest::addColumn<QString>("userHas");
        QTest::addColumn<QString>("verdicts"); // lowest, highest reflectance, L*; empty: not measured
        QTest::addColumn<double>("lightness"); // the L* recorded; NaN: not compared
        const double any = std::nan("");
        QTest::newRow("dark white reference")
            << "dark" << Kalvex::Failed
            << "Measure Gantro White Reference: Fail (Gantro White Reference is too dark.)"
            << "Measure Gantro White Reference: Fail (Gantro White Reference is too dark.)" << "pass,pass,fail" << any;
        QTest::newRow("L* 49.99") << "L*=49.99" << Kalvex::Failed
                                  << "Measure Gantro White Reference: Fail (Gantro White Reference is too dark.)"
                                  << "" << "pass,pass,fail" << 49.99;
        QTest::newRow("L* 50.00") << "L*=50.00" << Kalvex::Failed
                                  << "Measure Gantro White Reference: Fail (Gantro White Reference is too dark.)"
                                  << "" << "pass,pass,fail" << 50.0;
        QTest::newRow("L* 50.01") << "L*=50.01" << Kalvex::Passed << "Save new White Base in Gantro: Successful"
                                  << "" << "pass,pass,pass" << 50.01;
        // Nothing reflected: the darkest value lies on the limit's excluded end.
        QTest::newRow("L* 0") << "L*=0" << Kalvex::Failed
                              << "Measure Gantro White Reference: Fail (white base not usable)"
                              << "Measure Gantro White Reference: Fail (The measured white base is not usable)"
                              << "fail,fail" << any;
        QTest::newRow("Tavio serial 100") << "serial=100" << Kalvex::Failed
                                          << "Tavio Calibration: Fail (invalid serial number 100)" << "" << ""
                                          << any;
        QTest::newRow("Tavio serial 101") << "serial=101" << Kalvex::Passed << "Tavio Calibration: Successful" << ""
                                          << "pass,pass,pass" << any;
        QTest::newRow("second Gantro")
            << "second table" << Kalvex::Failed << "Connection: Fail (Multiple Gantro instruments connected)"
            << "Plugin only one Gantro" << "" << any;
    }

    void judgements()
    {
        QFETCH(QString, setup);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QString, developerHas);
        QFETCH(QString, userHas);
        QFETCH(QString, verdicts);
        QFETCH(double, lightness);
        if (setup == "dark")
            Table()->SetFault(GantroFault::DarkWhiteReference, true);
        else if (setup.startsWith("L*="))
            Tavio()->SetReflectanceReadings({Lab{setup.mid(3).toDouble(), -0.6, 2.1}});
        else if (setup.startsWith("serial="))
            Tavio()->SetOptionOverride("SerialNumber", setup.mid(7));
        else if (setup == "second table")
            QVERIFY(VirtualBus::Instance().Plug("gantro-2"));
        SetOperator(true);
        SuiteRun run;
        Kalvex::History::RunRecord record;
        QObject::connect(&run.controller, &RunController::recorded, &run.mainWindow,
                         [&record](const Kalvex::History::RunRecord& r) { record = r; });
        run.Start("gantro", &TestThread::StartGantroWhiteTransfer);
        QVERIFY2(run.WaitFinished(), qPrintable(Tail(run)));
        QVERIFY2(run.status == status, qPrintable(Tail(run)));
        QVERIFY2(run.developer.contains(developerHas), qPrintable(developerHas + Tail(run)));
        QVERIFY2(run.user.contains(userHas), qPrintable(userHas + "\n----\n" + run.user));
        // Nothing reaches the table from a transfer that failed.
        QCOMPARE(Table()->WhiteBase().empty(), status != Kalvex::Passed);

        QStringList judged;
        for (const auto& test : record.tests) {
            for (const auto& step : test.attempts.back().steps) {
                for (const Kalvex::History::Measurement& m : step.measurements) {
                    QCOMPARE(step.name, QString("Measure Gantro White Reference"));
                    judged << (m.passed ? "pass" : "fail");
                    if (m.name == "White L*") {
                        QCOMPARE(m.low, std::optional<double>(50.0));
                        QVERIFY(!m.high && !m.lowInclusive);
                        if (!std::isnan(lightness))
                            QVERIFY2(std::abs(m.value - lightness) < 1e-4, qPrintable(QString::number(m.value)));
                    } else {
                        QVERIFY2(m.name == (judged.size() == 1 ? "White base lowest reflectance"
                                                               : "White base highest reflectance"),
                                 qPrintable(m.name));
                        QCOMPARE(m.low, std::optional<double>(0.0));
                        QCOMPARE(m.high, std::optional<double>(2.0));
                        QVERIFY(!m.lowInclusive && m.highInclusive);
                    }
                }
            }
        }
        QCOMPARE(judged.join(','), verdicts);
    }

    // The table's serial number must read as a number above 100.
    void tableSerial_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("connection");
        QTest::newRow("100") << "gantro-100" << "Connection: Fail (invalid serial number 100)";
        QTest::newRow("101") << "gantro-101" << "Connection: Successful";
    }

    void tableSerial()
    {
        QFETCH(QString, table);
        QFETCH(QString, connection);
        QVERIFY(VirtualBus::Instance().Unplug("gantro"));
        QVERIFY(VirtualBus::Instance().Plug(table));
        SuiteRun run;
        run.Start(qPrintable(table), &TestThread::StartGantroWhiteTransfer);
        QVERIFY(SuiteRun::WaitFor([&] { return run.done || run.developer.contains("Connection: "); }, StepTimeoutMs));
        run.Stop();
        QVERIFY(run.WaitFinished());
        QVERIFY2(run.developer.contains(connection), qPrintable(Tail(run)));
    }

    // Stop, or the Tavio's cable out, in each wait: the run ends at once
    // and says why.
    void interrupt_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QString>("developerHas");
        QTest::newRow("stop: connect") << Stage::Connect << "stop" << Kalvex::Aborted
                                       << "Connect Tavio as standalone instrument: Fail (Aborted)";
        QTest::newRow("stop: calibration") << Stage::Calibration << "stop" << Kalvex::Aborted
                                           << "Tavio Calibration: Fail (Aborted)";
        QTest::newRow("stop: measurement") << Stage::Measurement << "stop" << Kalvex::Aborted
                                           << "Measure Gantro White Reference: Fail (Aborted)";
        QTest::newRow("stop: insert") << Stage::Insert << "stop" << Kalvex::Aborted
                                      << "Insert Tavio into Gantro: Fail (Aborted)";
        QTest::newRow("unplug: calibration") << Stage::Calibration << "unplug" << Kalvex::Failed
                                             << "Tavio Calibration: Fail (Tavio disconnected)";
        QTest::newRow("unplug: measurement") << Stage::Measurement << "unplug" << Kalvex::Failed
                                             << "Measure Gantro White Reference: Fail (Tavio disconnected)";
        // The Tavio reports itself attached again: a new session, no press to come.
        QTest::newRow("other event: calibration") << Stage::Calibration << "attached" << Kalvex::Failed
                                                  << "Tavio Calibration: Fail (Button 'not pressed': 17)";
        QTest::newRow("other event: measurement")
            << Stage::Measurement << "attached" << Kalvex::Failed
            << "Measure Gantro White Reference: Fail (Button 'not pressed': 17)";
    }

    void interrupt()
    {
        QFETCH(Stage, stage);
        QFETCH(QString, action);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QString, developerHas);
        SuiteRun run;
        run.Start("gantro", &TestThread::StartGantroWhiteTransfer);
        QVERIFY(WalkTo(stage));
        // From here on the clock runs at real time: a wait that went on
        // would outlast the bound below by far.
        Kalvex::Clock::SetSpeed(1);
        if (action == "stop")
            run.Stop();
        else if (action == "attached")
            UloStandIn::Instance().Deliver(UloStandIn::Instance().HandleOf("mounted"), ULO_EVENT_ATTACHED);
        else
            QVERIFY(VirtualBus::Instance().Unplug("mounted"));
        QVERIFY2(run.WaitFinished(1500), qPrintable(Tail(run)));
        QVERIFY2(run.status == status, qPrintable(Tail(run)));
        QVERIFY2(run.developer.contains(developerHas), qPrintable(developerHas + Tail(run)));
        if (action == "stop")
            qInfo("closed %lld ms after Stop", run.finishedAfterAbortMs);
    }

    // The table picked leaves the bus while the transfer waits to connect
    // or insert the Tavio: the dialog says so, Continue stays off, and the
    // step goes on once the table is back.
    void tableAwayAtAWait_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("help");
        QTest::newRow("connect") << Stage::Connect << "Unplug your Tavio from the Gantro";
        QTest::newRow("insert") << Stage::Insert << "Disconnect the Tavio with serial number";
    }

    void tableAwayAtAWait()
    {
        QFETCH(Stage, stage);
        QFETCH(QString, help);
        SuiteRun run;
        run.Start("gantro", &TestThread::StartGantroWhiteTransfer);
        QVERIFY(WalkTo(stage));
        QVERIFY(VirtualBus::Instance().Unplug("gantro"));
        QVERIFY(Showing("The Gantro is disconnected. Connect it again to go on, or click 'Abort'."));
        QVERIFY(!ContinueEnabled());
        QVERIFY(VirtualBus::Instance().Plug("gantro"));
        QVERIFY(Showing(qPrintable(help)));
        if (stage == Stage::Connect) {
            QVERIFY(VirtualBus::Instance().Dismount("mounted"));
            QVERIFY(ClickContinue());
            QVERIFY(Showing("placed properly on the matching white tile"));
            run.Stop();
            QVERIFY(run.WaitFinished());
            QVERIFY2(run.developer.contains("Connect Tavio as standalone instrument: Successful"), qPrintable(Tail(run)));
            return;
        }
        QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        QVERIFY(ClickContinue());
        QVERIFY(run.WaitFinished());
        QVERIFY2(run.status == Kalvex::Passed, qPrintable(Tail(run)));
    }

    // A Continue clicked at once, and the Tavio first put on another
    // Gantro: Continue comes only for the table picked carrying the Tavio
    // that was calibrated.
    void insertAcceptsOnlyThePickedTable()
    {
        SuiteRun run;
        run.Start("gantro", &TestThread::StartGantroWhiteTransfer);
        QVERIFY(WalkTo(Stage::Insert));
        QVERIFY(VirtualBus::Instance().Plug("gantro-2"));
        QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro-2"));
        // The transfer looks again at least every second of its clock.
        QTest::qWait(300);
        QVERIFY(ContinueButton() && !ContinueEnabled());
        QVERIFY(VirtualBus::Instance().Dismount("mounted"));
        QVERIFY(VirtualBus::Instance().Mount("mounted", "gantro"));
        QVERIFY(ClickContinue());
        QVERIFY(run.WaitFinished());
        QVERIFY2(run.status == Kalvex::Passed, qPrintable(Tail(run)));
        QVERIFY(Table("gantro-2")->WhiteBase().empty());
        QVERIFY(!Table()->WhiteBase().empty());
    }
};

QTEST_MAIN(WhiteTransferTest)
#include "tst_white_transfer.moc"
