// What the simulated Tavio measures, judged with the suite's own rules:
// calibrations and their faults, white-tile spot readings, the screen
// colours, raw sensor readings, ruler positions and the lamp restoration.

#include "Clock.h"
#include "EmissionDialog.h"
#include "EmissionTest.h"
#include "PanelResponse.h"
#include "ScreenProbe.h"
#include "StandInFixture.h"
#include "UloRawMeasurement.h"
#include "UloTestNoise.h"

#include <QApplication>

#include <cmath>
#include <numeric>

using namespace TavioTesting;
using namespace Ombrix::DeviceDriver::Ulo;

namespace {

// Sets the measuring mode, illumination and colour space on one handle, with the observer always
// "TwoDegree"; the chain of && stops at the first option the library refuses, so a false result
// does not say which option failed and leaves the later ones unset.
bool SetModes(ULO_Handle handle, const char* mode, const char* illumination, const char* space)
{
    UloLibrary& ulo = UloLibrary::Instance();
    return ulo.SetOption(handle, "MeasurementMode", mode) == ULO_OK
           && ulo.SetOption(handle, "Colorimetric.Illumination", illumination) == ULO_OK
           && ulo.SetOption(handle, "Colorimetric.Observer", "TwoDegree") == ULO_OK
           && ulo.SetOption(handle, "ColorSpaceDescription.Type", space) == ULO_OK;
}

std::vector<float> Measure(ULO_Handle handle)
{
    // Starts as three NaNs, so any component GetTriStimulus does not fill stays visibly NaN rather
    // than holding a stale number.
    std::vector<float> values(3, std::nanf(""));
    // Either a refused trigger or a refused read gives an empty vector, which is why callers
    // compare the size with 3 before using the values.
    if (UloLibrary::Instance().TriggerMeasurement(handle) != ULO_OK
        || UloLibrary::Instance().GetTriStimulus(handle, values.data(), 0) != ULO_OK)
        return {};
    return values;
}

// The suite's repeatability figure: mean distance of the triples from their mean.
double MeanDeltaE(const std::vector<std::vector<float>>& triples)
{
    // The mean is built by adding each component divided by the count. For example, (1,0,0) and
    // (3,0,0) give a mean of (2,0,0), distances of 1 and 1, and a result of 1.
    double mean[3] = {0, 0, 0};
    for (const auto& t : triples)
        for (int i = 0; i < 3; ++i)
            mean[i] += t[size_t(i)] / double(triples.size());
    double sum = 0;
    for (const auto& t : triples)
        sum += std::sqrt(std::pow(t[0] - mean[0], 2) + std::pow(t[1] - mean[1], 2) + std::pow(t[2] - mean[2], 2));
    // An empty set leaves sum at 0 and ends in 0/0, which is NaN, and NaN compares false against
    // any threshold.
    return sum / double(triples.size());
}

} // namespace

class TavioMeasurementsTest : public QObject
{
    Q_OBJECT

private slots:
    // The bench is loaded once for the whole case, and init resets it before every test function,
    // so faults and placements never carry over from one row to the next.
    void initTestCase() { LoadBench(); }
    void init() { ResetBench(); }

    void calibrationFaults_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<TavioFault>("fault");
        QTest::addColumn<TavioPlacement>("placement");
        QTest::addColumn<uint32_t>("code");
        const TavioFault none = TavioFault::EmissionChannelSwap; // no effect on a calibration
        QTest::newRow("on the tile") << "ReflectanceSpot" << none << TavioPlacement::WhiteTile << uint32_t(ULO_OK);
        QTest::newRow("no mode set") << "" << none << TavioPlacement::WhiteTile << uint32_t(ULO_ERR_NO_MEASUREMODE_SET);
        QTest::newRow("in the hand") << "ReflectanceSpot" << none << TavioPlacement::InHand
                                     << uint32_t(ULO_ERR_NOT_ON_WHITE_TILE);
        QTest::newRow("tile not found") << "ReflectanceScan" << TavioFault::OffTile << TavioPlacement::WhiteTile
                                        << uint32_t(ULO_ERR_NOT_ON_WHITE_TILE);
        QTest::newRow("USB power") << "ReflectanceSpot" << TavioFault::UsbPower << TavioPlacement::WhiteTile
                                   << uint32_t(ULO_ERR_USB_POWER);
        QTest::newRow("emission needs no lamp power") << "EmissionSpot" << TavioFault::UsbPower
                                                      << TavioPlacement::WhiteTile << uint32_t(ULO_OK);
        QTest::newRow("emission on the screen") << "EmissionSpot" << none << TavioPlacement::Screen
                                                << uint32_t(ULO_ERR_NOT_ON_WHITE_TILE);
        QTest::newRow("lamp drift mode") << "LampDrift" << none << TavioPlacement::WhiteTile
                                         << uint32_t(ULO_ERR_INVALID_ARGUMENT);
        QTest::newRow("cable pulled") << "ReflectanceSpot" << TavioFault::DisconnectNextStep
                                      << TavioPlacement::WhiteTile << uint32_t(ULO_ERR_DEVICE_NOT_CONNECTED);
    }

    void calibrationFaults()
    {
        QFETCH(QString, mode);
        QFETCH(TavioFault, fault);
        QFETCH(TavioPlacement, placement);
        QFETCH(uint32_t, code);
        const ULO_Handle handle = OpenedHandle("tavio-e");
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        // The "no mode set" row leaves the mode untouched, so Calibrate meets a handle with no
        // mode at all.
        if (!mode.isEmpty())
            QCOMPARE(UloLibrary::Instance().SetOption(handle, "MeasurementMode", qPrintable(mode)), ULO_Result(ULO_OK));
        // The fault and the placement are both set after the mode and before the calibration, so
        // each row sees only its own instrument state at calibration time.
        tavio->SetFault(fault, true);
        tavio->Place(placement);
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(code));
        // A refused calibration must also leave its code, as a decimal string, in the global
        // LastErrorNumber. For example, the "cable pulled" row expects the number of
        // ULO_ERR_DEVICE_NOT_CONNECTED there.
        if (code != ULO_OK)
            QCOMPARE(GlobalOption("LastErrorNumber"), QString::number(code));
    }

    void spotMeasurementsOfTheWhiteTile_data()
    {
        QTest::addColumn<TavioFault>("fault");
        QTest::addColumn<bool>("lampPasses");
        QTest::addColumn<bool>("driftPasses");
        // Each row turns on at most one fault that touches this check. The "sound" row uses one
        // that only matters for emission.
        QTest::newRow("sound") << TavioFault::EmissionChannelSwap << true << true;
        QTest::newRow("weak lamp") << TavioFault::WeakLamp << false << true;
        QTest::newRow("lamp drift") << TavioFault::LampDrift << true << false;
    }

    void spotMeasurementsOfTheWhiteTile()
    {
        QFETCH(TavioFault, fault);
        QFETCH(bool, lampPasses);
        QFETCH(bool, driftPasses);
        TavioBench::Instance().Instrument("tavio-e")->SetFault(fault, true);
        const ULO_Handle handle = OpenedHandle("tavio-e");
        QVERIFY(SetModes(handle, "ReflectanceSpot", "D50", "CIELab"));
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(ULO_OK));
        // The freshly made calibration must report more than 120 left before it expires.
        QVERIFY(Option(handle, "TimeUntilCalibrationExpire").toInt() > 120);

        std::vector<std::vector<float>> triples;
        // Ten readings of the same tile feed both the lightness bounds and the repeatability
        // figure.
        for (int i = 0; i < 10; ++i) {
            triples.push_back(Measure(handle));
            QCOMPARE(triples.back().size(), size_t(3));
        }
        const float minL = std::min_element(triples.begin(), triples.end(), [](auto& a, auto& b) {
                               return a[0] < b[0];
                           })->at(0);
        // Every L must be above 90, but only the first reading is held under 96. The message shows
        // the lowest L when the check fails.
        QVERIFY2(minL > 90.0f && triples.front()[0] < 96.0f, qPrintable(QString::number(minL)));

        // The lamp judgement: MIT <= CIT * f * 1.2 with f from the burning time.
        const float mit = Option(handle, "30002").toFloat();
        const float cit = Option(handle, "3014").toFloat();
        const float lot = Option(handle, "10004").toFloat();
        // f grows linearly with lot up to 360000 and is capped at 1.6667 beyond it. For example,
        // lot = 180000 gives f ≈ 1.333, so the lamp passes while mit ≤ cit × 1.6.
        const float f = lot <= 360000 ? 1.0f + lot * 0.6667f / 360000.0f : 1.6667f;
        QCOMPARE(mit <= cit * f * 1.2f, lampPasses);
        // The readings drift if their mean distance from their own mean reaches 0.1.
        QCOMPARE(MeanDeltaE(triples) < 0.1, driftPasses);

        // The lamp drift figures are read in their own mode.
        QCOMPARE(Option(handle, "30253"), QString("<failed>"));
        // Only after switching the handle to LampDrift mode does the same option read back as a
        // real value.
        QCOMPARE(UloLibrary::Instance().SetOption(handle, "MeasurementMode", "LampDrift"), ULO_Result(ULO_OK));
        QVERIFY(!Option(handle, "30253").isEmpty() && Option(handle, "30253") != "<failed>");
    }

    void measurementsRepeatAfterAReset()
    {
        // Each run resets the bench and opens a fresh handle, so both series start from the same
        // state and their first readings must match exactly, not just within a tolerance.
        auto series = [] {
            ResetBench();
            const ULO_Handle handle = OpenedHandle("tavio-c");
            SetModes(handle, "ReflectanceSpot", "D50", "CIELab");
            UloLibrary::Instance().Calibrate(handle);
            return Measure(handle);
        };
        const std::vector<float> first = series();
        QCOMPARE(series(), first);
    }

    void measuringNeedsACalibration()
    {
        const ULO_Handle handle = OpenedHandle("tavio-e");
        QVERIFY(SetModes(handle, "DualReflectanceSpot", "D50", "CIELab"));
        // Without a calibration the trigger is refused, and nothing is left for GetTriStimulus to
        // return.
        QCOMPARE(UloLibrary::Instance().TriggerMeasurement(handle), ULO_Result(ULO_ERR_DEVICE_NOT_CALIBRATED));
        float values[3];
        QCOMPARE(UloLibrary::Instance().GetTriStimulus(handle, values, 0), ULO_Result(ULO_ERR_NO_DATA_AVAILABLE));
    }

    // The instrument measures what the program shows under it, at the
    // moment it measures: the emission dialog's patch, the desktop beside
    // the dialog, a frozen screen, or no screen at all.
    void screenColours_data()
    {
        QTest::addColumn<QString>("where"); // "target", "beside", "tile", "hand"
        QTest::addColumn<TavioFault>("fault");
        QTest::addColumn<bool>("colourChanges");
        QTest::addColumn<bool>("recognised");
        const TavioFault none = TavioFault::LampDrift; // no effect on emission
        QTest::newRow("on the target") << "target" << none << true << true;
        QTest::newRow("channels swapped") << "target" << TavioFault::EmissionChannelSwap << true << false;
        QTest::newRow("the dialog keeps its target") << "target" << none << false << false;
        QTest::newRow("frozen screen") << "target" << TavioFault::FrozenScreen << true << false;
        QTest::newRow("beside the dialog") << "beside" << none << true << false;
        QTest::newRow("left on the tile") << "tile" << none << true << false;
        QTest::newRow("held in the room") << "hand" << none << true << false;
    }

    void screenColours()
    {
        QFETCH(QString, where);
        QFETCH(TavioFault, fault);
        QFETCH(bool, colourChanges);
        QFETCH(bool, recognised);
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        tavio->SetFault(fault, true);
        const ULO_Handle handle = OpenedHandle("tavio-e");
        // The emission test reads XYZ with "Emission" as the illumination, and the calibration is
        // done before the dialog exists.
        QVERIFY(SetModes(handle, "EmissionSpot", "Emission", "CIEXYZ"));
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(ULO_OK));

        EmissionDialog dialog(nullptr, EmissionDialog::TavioE);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (where == "target") {
            tavio->Place(TavioPlacement::Screen);
            // The target is the 276×276 square at (112,161) in the dialog. QRect::center gives
            // (249,298) there, and the instrument must sit on that point in global coordinates.
            QCOMPARE(tavio->ScreenPosition(), dialog.mapToGlobal(QRect(112, 161, 276, 276).center()));
        } else if (where == "beside") {
            // Thirty pixels up and to the left of the dialog's top-left corner, so the aperture is
            // off the dialog.
            tavio->HangOnScreen(dialog.geometry().topLeft() - QPoint(30, 30));
        } else {
            tavio->Place(where == "tile" ? TavioPlacement::WhiteTile : TavioPlacement::InHand);
        }

        JudgeOnly test;
        EmissionTest judge(&test);
        for (int i = 0; i < EmissionTest::ColorCount; ++i) {
            QString user;
            QString developer;
            // With colourChanges false the dialog keeps its first colour, so every reading is of
            // the same patch and the judge must reject the series.
            if (colourChanges) {
                dialog.AdjustColor(EmissionTest::ColorFor(i, user, developer));
                // The panel takes its time to show a new colour, as the program knows.
                Kalvex::Clock::Sleep(PanelResponse::ResponseMs);
            }
            // An empty vector from a failed Measure still goes to the judge, which decides whether
            // the series is recognised.
            judge.AddMeasurement(Measure(handle));
        }
        QCOMPARE(judge.Evaluate(), recognised);
    }

    // A colour shown reads as the light an sRGB screen gives off; nothing of
    // the program under the aperture reads as the desktop.
    void screenProbe()
    {
        QWidget window;
        // The window is 200×100 at (100,100), so both its centre and the point (200,150) fall
        // inside it.
        window.setGeometry(100, 100, 200, 100);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const ScreenProbe::View red = ScreenProbe::Look(window.geometry().center());
        QCOMPARE(red.source, ScreenProbe::Source::Program);
        QCOMPARE(red.colour, QColor(255, 0, 0));
        const auto light = ScreenProbe::Emission(red.colour);
        // For pure red, Y must be 0.2126, the sRGB luminance weight of red, times 120 plus 0.25,
        // which is 25.762, within 1e-9.
        QVERIFY(qAbs(light[1] - (0.2126 * 120.0 + 0.25)) < 1e-9);
        window.hide();
        // Once the window is hidden, the same area must read as the desktop colour.
        QCOMPARE(ScreenProbe::Look(QPoint(200, 150)).colour, ScreenProbe::DesktopColour());
        // With no emission dialog shown, no emission target is found anywhere on the screen.
        QVERIFY(!ScreenProbe::FindTarget(ScreenProbe::EmissionTargets()));
    }

    void rawSensorReadings_data()
    {
        QTest::addColumn<TavioFault>("fault");
        QTest::addColumn<TavioPlacement>("placement");
        QTest::addColumn<bool>("darkPasses");
        QTest::addColumn<bool>("noisePasses");
        QTest::newRow("sound") << TavioFault::LampDrift << TavioPlacement::WhiteTile << true << true;
        QTest::newRow("dark offset") << TavioFault::DarkOffset << TavioPlacement::WhiteTile << false << true;
        QTest::newRow("noisy sensor") << TavioFault::NoisySensor << TavioPlacement::WhiteTile << true << false;
        // A lamp-drift fault has no bearing on raw readings, so this row differs from "sound" only
        // in the placement. Held in the hand, the dark level leaves the ±300 band.
        QTest::newRow("room light leaks in") << TavioFault::LampDrift << TavioPlacement::InHand << false << true;
    }

    void rawSensorReadings()
    {
        QFETCH(TavioFault, fault);
        QFETCH(TavioPlacement, placement);
        QFETCH(bool, darkPasses);
        QFETCH(bool, noisePasses);
        auto tavio = TavioBench::Instance().Instrument("tavio-c");
        tavio->SetFault(fault, true);
        tavio->Place(placement);
        const ULO_Handle handle = OpenedHandle("tavio-c");

        std::vector<std::vector<int32_t>> readings;
        for (int i = 0; i < 10; ++i)
            readings.push_back(ReadSensorSamples(handle));
        // Each raw reading holds 134 samples. Only the first reading's size is checked.
        QCOMPARE(readings.front().size(), size_t(134));
        // The dark level is the mean of the first reading alone. The noise figure at the next
        // check uses all ten readings.
        const double dark = std::accumulate(readings[0].begin(), readings[0].end(), 0.0) / 134.0;
        QCOMPARE(dark > -300 && dark < 300, darkPasses);
        QCOMPARE(UloTestNoise::ElectronicNoise(readings) < 10.0, noisePasses);
    }

    // What boundary tests set is read back exactly, and what the program
    // did is recorded with its clock time.
    void exactQuantitiesForBoundaryTests()
    {
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        const ULO_Handle handle = OpenedHandle("tavio-e");
        // The override sits half a unit under the 360000 limit used for f in the white-tile test,
        // and it must read back exactly, without rounding.
        tavio->SetOptionOverride("10004", "359999.5");
        QCOMPARE(Option(handle, "10004"), QString("359999.5"));

        tavio->SetReflectanceReadings({Lab{30.0, 0.1, -0.1}, Lab{30.25, 0.0, 0.0}});
        QVERIFY(SetModes(handle, "ReflectanceSpot", "D50", "CIELab"));
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(ULO_OK));
        const qint64 before = Kalvex::Clock::Milliseconds();
        // Reflectance readings are handed out in order, and the last one repeats once the list
        // runs out, as the third Measure shows.
        QCOMPARE(Measure(handle), (std::vector<float>{30.0f, 0.1f, -0.1f}));
        QCOMPARE(Measure(handle), (std::vector<float>{30.25f, 0.0f, 0.0f}));
        QCOMPARE(Measure(handle), (std::vector<float>{30.25f, 0.0f, 0.0f}));
        const auto triggers = tavio->Triggers();
        QCOMPARE(triggers.size(), size_t(3));
        QVERIFY(triggers[0].atMs >= before);
        // Two triggers are at least one simulated measurement time apart in clock time.
        QVERIFY(triggers[1].atMs - triggers[0].atMs >= SimulatedTavio::MeasurementMs);
        QCOMPARE(triggers[2].mode, QString("ReflectanceSpot"));

        const std::vector<int32_t> low(134, 10);
        const std::vector<int32_t> high(134, 30);
        // Raw readings wrap around instead: after low and high comes low again.
        tavio->SetRawReadings({low, high});
        QCOMPARE(ReadSensorSamples(handle), low);
        QCOMPARE(ReadSensorSamples(handle), high);
        QCOMPARE(ReadSensorSamples(handle), low);

        const std::vector<float> ruler{0.0f, 0.2f, 0.0f};
        tavio->SetRulerPositions(ruler);
        tavio->PressButton();
        std::vector<float> positions;
        // A press was made with the button, so the set ruler positions come back exactly at a 0.01
        // step.
        QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(ULO_OK));
        QCOMPARE(positions, ruler);

        // The next press comes only after the program has waited 30000 ms of clock time, and the
        // wait is logged when it starts.
        tavio->SetPressAfterWait(30000);
        EventRecorder recorder;
        recorder.Register();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        QCOMPARE(tavio->WaitStarts().size(), size_t(1));
        QVERIFY(Kalvex::Clock::Milliseconds() - tavio->WaitStarts().front() >= 30000);
        // Every press gives its positions, once.
        QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(ULO_OK));
        QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(ULO_ERR_BUTTON_NOT_PRESSED));

        // Clearing the overrides also empties the trigger log and brings back the device's own
        // value for the overridden option.
        tavio->ClearOverrides();
        QVERIFY(tavio->Triggers().empty());
        QVERIFY(Option(handle, "10004") != "359999.5");
    }

    void rulerPositions_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<double>("metres");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<uint32_t>("code");
        QTest::addColumn<int>("minimumCount");
        // A negative duration means no duration is given. Only such rows are checked for the slid
        // distance, while rows with a positive duration are held to at most ten positions.
        QTest::newRow("slid 40 cm") << "tavio-e" << 0.4 << qint64(-1) << uint32_t(ULO_OK) << 100;
        QTest::newRow("slid too fast") << "tavio-e" << 0.4 << qint64(60) << uint32_t(ULO_OK) << 1;
        QTest::newRow("pressed without moving") << "tavio-e" << 0.0 << qint64(-1) << uint32_t(ULO_ERR_DEVICE_NOT_MOVED) << 0;
        QTest::newRow("no sensor") << "vistro" << 0.4 << qint64(-1) << uint32_t(ULO_ERR_INVALID_ARGUMENT) << 0;
    }

    void rulerPositions()
    {
        QFETCH(QString, instrument);
        QFETCH(double, metres);
        QFETCH(qint64, durationMs);
        QFETCH(uint32_t, code);
        QFETCH(int, minimumCount);
        const ULO_Handle handle = OpenedHandle(qPrintable(instrument));
        std::vector<float> positions;
        // Only the "no sensor" row expects ULO_ERR_INVALID_ARGUMENT, so it alone skips the checks
        // that rely on the button.
        const bool sensor = code != ULO_ERR_INVALID_ARGUMENT;
        if (sensor)
            QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(ULO_ERR_BUTTON_NOT_PRESSED));

        auto tavio = TavioBench::Instance().Instrument(instrument);
        tavio->SlideAlongRuler(metres, durationMs);
        // The reading waits for the button to be released.
        QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(code));
        // After a successful or failed read on a sensor instrument, the button must already be up.
        QVERIFY(!sensor || !tavio->ButtonHeld());
        QVERIFY(int(positions.size()) >= minimumCount);
        if (durationMs > 0)
            QVERIFY(positions.size() <= 10); // the suite calls that too fast
        if (code == ULO_OK && durationMs < 0) {
            // The last position is left out of the span. For example, a 0.4 m slide reading a span
            // of 0.395 passes.
            const auto [low, high] = std::minmax_element(positions.begin(), positions.end() - 1);
            QVERIFY2(std::abs(*high - *low - metres) < 0.01, qPrintable(QString::number(*high - *low)));
        }
        // A slide is read once.
        if (sensor)
            QCOMPARE(ReadRulerPositions(handle, 0.01f, positions), ULO_Result(ULO_ERR_BUTTON_NOT_PRESSED));
    }

    void lampRestorationTakesItsTime()
    {
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        // The restoration is scheduled before the handle is opened and comes into play only with
        // PrecisionCalibration set to "1".
        tavio->ScheduleLampRestoration();
        const ULO_Handle handle = OpenedHandle("tavio-e");
        QVERIFY(SetModes(handle, "ReflectanceSpot", "D50", "CIELab"));
        UloLibrary& ulo = UloLibrary::Instance();
        QCOMPARE(ulo.SetOption(handle, "PrecisionCalibration", "1"), ULO_Result(ULO_OK));
        EventRecorder recorder;
        recorder.Register();
        // Marking before Calibrate means only events from this calibration count in the WaitFor
        // below.
        const size_t mark = recorder.Mark();
        const qint64 start = Kalvex::Clock::Milliseconds();
        QCOMPARE(ulo.Calibrate(handle), ULO_Result(ULO_OK));
        // Calibrate blocks for at least the restoration time on the simulated clock.
        QVERIFY(Kalvex::Clock::Milliseconds() - start >= SimulatedTavio::LampRestorationMs);
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_LAMP_RESTORATION, mark));
        QVERIFY(!tavio->LampRestorationDue());
    }

    void unpluggingEndsALampRestoration()
    {
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        tavio->ScheduleLampRestoration();
        const ULO_Handle handle = OpenedHandle("tavio-e");
        QVERIFY(SetModes(handle, "ReflectanceSpot", "D50", "CIELab"));
        UloLibrary::Instance().SetOption(handle, "PrecisionCalibration", "1");
        // At speed 1 the restoration would really take its full length, so the timer at the end
        // tells an ended restoration from a finished one.
        Kalvex::Clock::SetSpeed(1); // 40 s of real time unless the unplug ends it
        EventRecorder recorder;
        recorder.Register();
        const size_t mark = recorder.Mark();
        // The thread plays a person who pulls the cable as soon as the restoration event is seen.
        // If the event never comes, it does nothing.
        std::thread person([&] {
            if (recorder.WaitFor(handle, ULO_EVENT_LAMP_RESTORATION, mark))
                tavio->Unplug();
        });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(UloLibrary::Instance().Calibrate(handle), ULO_Result(ULO_ERR_DEVICE_NOT_CONNECTED));
        // The thread is joined before the timing check, so it never outlives the recorder and the
        // handle it captured by reference.
        person.join();
        // Under 10 s of real time shows that the unplug cut the restoration short, instead of
        // letting it run its full course.
        QVERIFY(timer.elapsed() < 10000);
    }
};

QTEST_MAIN(TavioMeasurementsTest)
#include "tst_tavio_measurements.moc"
