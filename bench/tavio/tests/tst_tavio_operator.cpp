// The automatic operator: what it does with the instrument when the program
// waits, and how it answers dialogs.

#include "Clock.h"
#include "EmissionDialog.h"
#include "EmissionTest.h"
#include "PanelResponse.h"
#include "PromptResponder.h"
#include "StandInFixture.h"
#include "UloRawMeasurement.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TavioTesting;
using namespace Ombrix::DeviceDriver::Ulo;

namespace {

// A control the program draws itself, like a picture button.
class DrawnButton : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts mouse releases. This widget has no clicked signal, so the count is the only sign that
    // the operator clicked it.
    int clicks = 0;

protected:
    // Any release counts, whatever the mouse button or position.
    void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
};

} // namespace

class TavioOperatorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LoadBench();
        // A Tavio beside a Gantro looks at the screen before it presses
        // (see whiteReferenceWhenThePictureShowsIt); the others stand alone.
        QVERIFY(VirtualBus::Instance().Unplug("gantro"));
    }

    void init()
    {
        ResetBench();
        // Speeds up the simulated clock for every test. Waits that must be real are converted with
        // ToRealMs.
        Kalvex::Clock::SetSpeed(200);
        TavioBench::Instance().Operator().SetEnabled(true);
    }

    void cleanup()
    {
        // The operator is switched off before the windows go, so it never acts on a widget being
        // deleted. Deleting every top-level window keeps a dialog left by one test from being
        // answered in the next.
        TavioBench::Instance().Operator().SetEnabled(false);
        for (QWidget* window : QApplication::topLevelWidgets())
            delete window;
    }

    void pressesTheButtonWhenTheProgramWaits_data()
    {
        QTest::addColumn<TavioPlacement>("lyingAt");
        QTest::newRow("on the tile") << TavioPlacement::WhiteTile;
        QTest::newRow("picked up") << TavioPlacement::InHand;
    }

    void pressesTheButtonWhenTheProgramWaits()
    {
        QFETCH(TavioPlacement, lyingAt);
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        // Wherever the instrument lies, the operator puts it back on the tile before it presses.
        tavio->Place(lyingAt);
        const ULO_Handle handle = OpenedHandle("tavio-e");
        EventRecorder recorder;
        recorder.Register();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        QCOMPARE(tavio->Placement(), TavioPlacement::WhiteTile);
    }

    // A program that began listening just after the press missed it: with
    // retries the operator presses again, without them a lost press stays lost.
    void pressesAgainWhileTheProgramStillWaits_data()
    {
        QTest::addColumn<bool>("retries");
        QTest::newRow("retries") << true;
        QTest::newRow("no retries") << false;
    }

    void pressesAgainWhileTheProgramStillWaits()
    {
        QFETCH(bool, retries);
        TavioBench::Instance().Operator().SetRetries(retries);
        const ULO_Handle handle = OpenedHandle("tavio-e");
        EventRecorder recorder;
        recorder.Register();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        const size_t mark = recorder.Mark();
        if (!retries) {
            // No second press may come within twice one retry interval plus one press, converted
            // to real milliseconds.
            const qint64 twice = 2 * (TavioHands::RetryMs + SimulatedTavio::ButtonPressMs);
            QVERIFY(!recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, mark, int(Kalvex::Clock::ToRealMs(twice))));
            return;
        }
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, mark));
        // Once the program stops waiting, nobody presses any more.
        UloLibrary::Instance().RegisterDeviceEventHandler(nullptr, nullptr);
        // Registering again starts a new wait, which gets exactly one more press. After that the
        // operator must settle within EventTimeoutMs.
        recorder.Register();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, recorder.Mark()));
        QTRY_VERIFY_WITH_TIMEOUT(TavioBench::Instance().Operator().Settled(), EventTimeoutMs);
    }

    void leavesAPrecisionCalibrationAlone()
    {
        const ULO_Handle handle = OpenedHandle("tavio-e");
        UloLibrary::Instance().SetOption(handle, "MeasurementMode", "ReflectanceSpot");
        UloLibrary::Instance().SetOption(handle, "PrecisionCalibration", "1");
        QSignalSpy acted(&TavioBench::Instance().Operator(), &TavioHands::Acted);
        EventRecorder recorder;
        recorder.Register();
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(ULO_OK));
        // Three reaction times give the operator ample chance to act. Neither an Acted signal nor
        // a recorded press may appear.
        QTest::qWait(int(Kalvex::Clock::ToRealMs(3 * TavioHands::DefaultReactionMs)));
        QCOMPARE(acted.count(), 0);
        QVERIFY(!recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, 0, 0));
    }

    void switchedOffItDoesNothing()
    {
        TavioBench::Instance().Operator().SetEnabled(false);
        const ULO_Handle handle = OpenedHandle("tavio-e");
        EventRecorder recorder;
        recorder.Register();
        // With the operator off, no press comes within 200 ms.
        QVERIFY(!recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, 0, 200));
    }

    void calibrationWaitsForTheInstrumentToBePlaced()
    {
        auto tavio = TavioBench::Instance().Instrument("tavio-c");
        // Left on the screen, the instrument is still calibrated on the tile, because the operator
        // moves it there while the program waits.
        tavio->Place(TavioPlacement::Screen);
        const ULO_Handle handle = OpenedHandle("tavio-c");
        QCOMPARE(UloLibrary::Instance().SetOption(handle, "MeasurementMode", "ReflectanceSpot"), ULO_Result(ULO_OK));
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(ULO_OK));
    }

    void hangsOnTheTargetForTheEmissionMeasurement()
    {
        UloLibrary& ulo = UloLibrary::Instance();
        const ULO_Handle handle = OpenedHandle("tavio-e");
        // As the emission test does: no success indication, emission mode,
        // calibration on the tile, the dialog with its target, then wait for
        // Continue or the button.
        QCOMPARE(ulo.SetGlobalOption("OnMeasurementSuccessNoLedIndication", "1"), ULO_Result(ULO_OK));
        QCOMPARE(ulo.SetOption(handle, "MeasurementMode", "EmissionSpot"), ULO_Result(ULO_OK));
        QCOMPARE(ulo.Calibrate(handle), ULO_Result(ULO_OK));
        ulo.SetOption(handle, "ColorSpaceDescription.Type", "CIEXYZ");
        EmissionDialog dialog(nullptr, EmissionDialog::TavioE);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        EventRecorder recorder;
        recorder.Register();
        // The operator looks at the screen on the GUI thread: keep it turning.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED, 0, 0), EventTimeoutMs);
        // Ending the wait keeps the operator from pressing again while the colours are measured.
        ulo.RegisterDeviceEventHandler(nullptr, nullptr);
        const auto tavio = TavioBench::Instance().Instrument("tavio-e");
        QCOMPARE(tavio->Placement(), TavioPlacement::Screen);
        // The same target centre as in the measurement test, (249,298) in the dialog.
        QCOMPARE(tavio->ScreenPosition(), dialog.mapToGlobal(QRect(112, 161, 276, 276).center()));

        JudgeOnly test;
        EmissionTest judge(&test);
        for (int i = 0; i < EmissionTest::ColorCount; ++i) {
            QString user;
            QString developer;
            dialog.AdjustColor(EmissionTest::ColorFor(i, user, developer));
            // The panel takes its time to show a new colour, as the program knows.
            Kalvex::Clock::Sleep(PanelResponse::ResponseMs);
            std::vector<float> xyz(3);
            QCOMPARE(ulo.TriggerMeasurement(handle), ULO_Result(ULO_OK));
            QCOMPARE(ulo.GetTriStimulus(handle, xyz.data(), 0), ULO_Result(ULO_OK));
            judge.AddMeasurement(xyz);
        }
        QVERIFY(judge.Evaluate());
    }

    void slidesAlongTheRulerInAScanMode()
    {
        const ULO_Handle handle = OpenedHandle("tavio-e");
        QCOMPARE(UloLibrary::Instance().SetOption(handle, "MeasurementMode", "DualReflectanceScan"), ULO_Result(ULO_OK));
        EventRecorder recorder;
        recorder.Register();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        std::vector<float> positions;
        QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(ULO_OK));
        QVERIFY(positions.size() > 10);
        // In a scan mode the operator slides more than 0.2 m and less than 1.0 m, leaving out the
        // last position.
        const auto [low, high] = std::minmax_element(positions.begin(), positions.end() - 1);
        QVERIFY(*high - *low > 0.2f && *high - *low < 1.0f);
    }

    // A repeat offer is taken twice with retries, never without them.
    void answersMessageBoxes_data()
    {
        QTest::addColumn<bool>("retries");
        QTest::addColumn<QStringList>("expected");
        // Each expected list has three entries, so the comparison holds only when
        // MaxDefaultAnswers is two.
        QTest::newRow("retries") << true << QStringList({"yes", "yes", "no"});
        QTest::newRow("no retries") << false << QStringList({"no", "no", "no"});
    }

    void answersMessageBoxes()
    {
        QFETCH(bool, retries);
        QFETCH(QStringList, expected);
        TavioBench::Instance().Operator().SetRetries(retries);
        // A question of its own per row: the responder counts answers by text.
        QMessageBox box(QMessageBox::Question, "Test failed", retries ? "Repeat the noise test?" : "Repeat it?",
                        QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        QStringList answers;
        for (int i = 0; i < PromptResponder::MaxDefaultAnswers + 1; ++i) {
            // open() returns at once, so the operator answers while QTRY spins the event loop.
            box.open();
            QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), EventTimeoutMs);
            answers << (box.clickedButton() == box.button(QMessageBox::Yes) ? "yes" : "no");
        }
        QCOMPARE(answers, expected);

        // A box with a single Ok must still be closed by clicking that Ok.
        QMessageBox ok(QMessageBox::Warning, "Instrument corrupted", "Please contact Ombrix.", QMessageBox::Ok);
        ok.open();
        QTRY_VERIFY_WITH_TIMEOUT(!ok.isVisible(), EventTimeoutMs);
        QCOMPARE(ok.clickedButton(), ok.button(QMessageBox::Ok));
    }

    void pressesContinueOnceItIsUsable()
    {
        QDialog dialog;
        dialog.setModal(true);
        auto* layout = new QVBoxLayout(&dialog);
        auto* abort = new QPushButton("Abort", &dialog);
        auto* carryOn = new QPushButton("Continue", &dialog);
        carryOn->setObjectName("continueButton");
        carryOn->setEnabled(false);
        auto* drawn = new DrawnButton(&dialog);
        // The drawn control has its own object name and a fixed 39×27 size, so it has an area to
        // click once it is shown.
        drawn->setObjectName("buttonContinue");
        drawn->setFixedSize(39, 27);
        drawn->hide();
        layout->addWidget(abort);
        layout->addWidget(carryOn);
        layout->addWidget(drawn);
        QSignalSpy aborted(abort, &QPushButton::clicked);
        QSignalSpy continued(carryOn, &QPushButton::clicked);
        dialog.show();
        // Nothing usable to press yet: Abort is never pressed.
        QTest::qWait(int(Kalvex::Clock::ToRealMs(3 * TavioHands::DefaultReactionMs)));
        QCOMPARE(continued.count(), 0);
        carryOn->setEnabled(true);
        QTRY_COMPARE_WITH_TIMEOUT(continued.count(), 1, EventTimeoutMs);

        carryOn->hide();
        // With Continue hidden, the drawn control is the only usable Continue, and it gets exactly
        // one click.
        drawn->show();
        QTRY_COMPARE_WITH_TIMEOUT(drawn->clicks, 1, EventTimeoutMs);
        QCOMPARE(aborted.count(), 0);
    }

    void answersOnlyWhenTheHandsAreFree()
    {
        // The program waits in a scan mode: a slide of 1.6 s starts.
        const ULO_Handle handle = OpenedHandle("tavio-e");
        UloLibrary::Instance().SetOption(handle, "MeasurementMode", "DualReflectanceScan");
        // A slower clock than the 200 set in init keeps the slide long enough in real time to see
        // the box still open.
        Kalvex::Clock::SetSpeed(20);
        EventRecorder recorder;
        recorder.Register();
        QMessageBox box(QMessageBox::Information, "Positioning", "Done?", QMessageBox::Ok);
        box.open();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        // While the button is held during the slide, the box is left open. It is answered only
        // after the button is released.
        QVERIFY(tavio->ButtonHeld());
        QVERIFY(box.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), EventTimeoutMs);
        QVERIFY(!tavio->ButtonHeld());
    }
};

QTEST_MAIN(TavioOperatorTest)
#include "tst_tavio_operator.moc"
