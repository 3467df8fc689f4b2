// Whole runs of the Tavio suite through RunController against the bench, the
// clock accelerated: what the report says when everything passes, when the
// instrument has each kind of fault, when the person presses Stop during a
// wait and when the cable comes out during a step.

#include "SuiteRun.h"

#include "RunRecord.h"
#include "ScreenProbe.h"
#include "TestThread.h"
#include "UloSuite.h"
#include "UloTestOpen.h"
#include "UloTestReflectance.h"

#include <QMap>
#include <QRegularExpression>

#include <climits>
#include <optional>
#include <vector>

using namespace TavioTesting;

namespace {

// What a row does to the bench before the run.
struct Setup
{
    // Prepare switches each listed fault on in turn.
    QList<TavioFault> faults;
    // Applied through SetOptionOverride. QMap keeps one value per key, so a later Option call with
    // the same key replaces the earlier value.
    QMap<QString, QString> options; // option overrides
    // INT_MIN means "leave the raw level alone". Any other int, including 0 and negatives such as
    // -300, is passed to SetRawLevel as a real level.
    int rawLevel = INT_MIN;         // INT_MIN: the usual raw readings
    // Prepare hands this and slideMs to SetSlide on every row, so rows that set neither still
    // install these defaults.
    double slideMetres = TavioHands::SlideDistance;
    // Passed to SetSlide unchanged. The rows with 90 and 100 show that it decides whether a scan
    // counts as moved too fast.
    qint64 slideMs = -1;
    // runs() then also answers repeat questions with DeclineRepeat.
    bool operatorOff = false; // nobody presses, hangs or slides
    // runs() then requires OpenedHandle to return a nonzero handle before the run starts.
    bool openFirst = false;   // left open by an earlier run
    // Prepare expands a two-element list to ten readings: the first, then nine copies of the
    // second. A list of any other size reaches the instrument as it is.
    std::vector<Lab> spots;                          // exact spot readings, the last repeating
    std::vector<std::vector<int32_t>> raw;           // exact raw sensor readings, cycling
    // When set, these positions replace the instrument's own positions after the slide.
    std::optional<std::vector<float>> rulerPositions; // exact positions after the slide
    // Only recordedMeasurement reads this, to start StartTavioLongTermLampTest instead of
    // StartTestTavio.
    bool lampProcedure = false; // the long-term lamp test instead of the suite

    // The comma operator appends and then yields *this, so builder calls chain, as in
    // With().Fault(a).Option(k, v).
    Setup& Fault(TavioFault fault) { return faults << fault, *this; }
    Setup& Option(const QString& key, const QString& value) { return options.insert(key, value), *this; }
    // Ten spot readings of lightness first, then nine of lightness rest.
    Setup& Spots(double first, double rest) { return spots = {{first, 0.1, -0.2}, {rest, 0.1, -0.2}}, *this; }
    // Spot readings alternating between two lightnesses: their average
    // colour difference from the mean is half the distance.
    Setup& Alternating(double low, double high)
    {
        // Ten entries, low at even and high at odd positions, so Prepare leaves them unexpanded.
        // With 95.0 and 95.1998 the mean is 95.0999 and every reading lies 0.0999 from it, which
        // is the drift the rows expect; 95.2002 gives 0.1001. a* and b* are equal throughout, so
        // only lightness differs.
        spots.clear();
        for (int i = 0; i < 10; ++i)
            spots.push_back({i % 2 ? high : low, 0.1, -0.2});
        return *this;
    }
    // Ten raw readings whose every pixel deviates from 1200 by these counts.
    Setup& Noise(const std::vector<int32_t>& deviations)
    {
        // Each deviation makes one whole reading with every pixel at 1200 + deviation. For {20,
        // −20, 5, −5, 5, −5, 0, 0, 0, 0} the squares add to 900 and sqrt(900 / 9) = 10. With ±4 in
        // place of the second ±5 they add to 882, and sqrt(882 / 9) = sqrt(98) ≈ 9.8995, the
        // values the rows check.
        for (int32_t deviation : deviations)
            raw.push_back(std::vector<int32_t>(SimulatedTavio::SampleCount, 1200 + deviation));
        return *this;
    }
    // The long-term lamp test with every reading of each block alike.
    Setup& Blocks(double first, double second)
    {
        // Twenty entries, ten at each lightness, so Prepare passes them through unexpanded. With
        // equal a* and b* the block means differ by first − second: 95.0 and 94.0 give a long-term
        // drift of exactly 1.0, and 94.001 gives 0.999.
        spots.assign(10, Lab{first, 0.1, -0.2});
        spots.insert(spots.end(), 10, Lab{second, 0.1, -0.2});
        lampProcedure = true;
        return *this;
    }
    // count positions that travel from 0 to metres and back; the last one,
    // which the judgement leaves out, lies beyond.
    Setup& Ruler(float metres, int count)
    {
        // With count 12 the loop writes eleven positions, all zero except index (12 − 1) / 2 = 5,
        // which holds metres. The twelfth is metres + 0.5. The judged positions therefore span
        // exactly 0 to metres. Count 10 leaves nine judged positions and count 11 leaves ten.
        std::vector<float> positions;
        for (int k = 0; k + 1 < count; ++k)
            positions.push_back(k == (count - 1) / 2 ? metres : 0.0f);
        positions.push_back(metres + 0.5f);
        rulerPositions = positions;
        return *this;
    }
};

// An empty Setup, so that a row can start a chain of builder calls.
Setup With() { return Setup(); }

// Puts the row's instrument into the state its setup describes.
void Prepare(const QString& instrument, const Setup& setup)
{
    // Everything below changes the bench's instrument of that name, which the run then opens.
    const auto tavio = TavioBench::Instance().Instrument(instrument);
    for (TavioFault fault : setup.faults)
        tavio->SetFault(fault, true);
    for (auto it = setup.options.cbegin(); it != setup.options.cend(); ++it)
        tavio->SetOptionOverride(it.key(), it.value());
    if (setup.rawLevel != INT_MIN)
        tavio->SetRawLevel(setup.rawLevel);
    if (!setup.spots.empty()) {
        // The first spot reading stands alone, the rest repeat the second.
        std::vector<Lab> spots = setup.spots;
        // Inserting eight copies at position 1 and keeping the original second entry turns {first,
        // rest} into first followed by nine copies of rest.
        if (spots.size() == 2)
            spots.insert(spots.begin() + 1, 8, spots[1]);
        tavio->SetReflectanceReadings(spots);
    }
    if (!setup.raw.empty())
        tavio->SetRawReadings(setup.raw);
    if (setup.rulerPositions)
        tavio->SetRulerPositions(setup.rulerPositions);
    // Called on every row, so the slide and the operator's enabled state never carry over from the
    // previous row.
    TavioBench::Instance().Operator().SetSlide(setup.slideMetres, setup.slideMs);
    TavioBench::Instance().Operator().SetEnabled(!setup.operatorOff);
}

// Keeps the record the run makes when it ends.
void KeepRecord(SuiteRun& run, std::optional<Kalvex::History::RunRecord>& record)
{
    // Each recorded signal copies its record into the optional held by reference, replacing any
    // earlier copy, so the last record made is kept. The main window is the connection's context
    // object.
    QObject::connect(&run.controller, &RunController::recorded, &run.mainWindow,
                     [&record](const Kalvex::History::RunRecord& made) { record = made; });
}

// A limit as a person writes it: "(-300, 300)", "[1, 2]", "< 10", "<= 120", "> 30".
QString LimitText(const Kalvex::History::Measurement& m)
{
    // Seven significant digits print values such as 200.004 and 0.1 as written, without binary
    // rounding digits. Brackets follow the inclusive flags, so a two-sided exclusive limit reads
    // "(-300, 300)". A measurement without limits prints "none".
    auto number = [](double value) { return QString::number(value, 'g', 7); };
    if (m.low && m.high)
        return QString("%1%2, %3%4")
            .arg(m.lowInclusive ? "[" : "(", number(*m.low), number(*m.high), m.highInclusive ? "]" : ")");
    if (m.high)
        return (m.highInclusive ? "<= " : "< ") + number(*m.high);
    if (m.low)
        return (m.lowInclusive ? ">= " : "> ") + number(*m.low);
    return "none";
}

// Answers the repeat question with No, so that a failure ends the run.
QMessageBox::StandardButton DeclineRepeat(const QString& title, const QString&)
{
    // Only the repeat question gets No; every other box gets NoButton.
    return title == "Test failed" ? QMessageBox::No : QMessageBox::NoButton;
}

} // namespace

// Lets Setup be a QTest data column in the rows below.
Q_DECLARE_METATYPE(Setup)

class SpectroRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LoadBench(); }

    void init()
    {
        ResetBench();
        // Calibrations of earlier rows expire, so that no row finds one
        // still valid (which would, say, make a failed emission test
        // repeatable).
        Kalvex::Clock::SetSpeed(1e7);
        QTest::qSleep(2);
        Kalvex::Clock::SetSpeed(1000);
        // Some rows and cleanup turn the operator off, so each row starts with the operator
        // enabled again.
        TavioBench::Instance().Operator().SetEnabled(true);
    }

    void cleanup()
    {
        // Leaves the bench with the operator off and the usual clock speed, whatever the row
        // changed.
        TavioBench::Instance().Operator().SetEnabled(false);
        Kalvex::Clock::SetSpeed(1000);
    }

    // A clean run of a revision E Tavio: every step of the suite, in order.
    void passReportsEveryStep()
    {
        SuiteRun run;
        std::optional<Kalvex::History::RunRecord> record;
        // Connected before Start, so the signal sent at the end of the run is not missed.
        KeepRecord(run, record);
        run.Start("tavio-e");
        QVERIFY(run.WaitFinished());
        QCOMPARE(run.status, Kalvex::Passed);
        // The record names the instrument as the report does.
        QVERIFY(record);
        QCOMPARE(record->instrument.type, QString("Tavio"));
        QCOMPARE(record->instrument.revision, QString("E"));
        QVERIFY(!record->instrument.firmware.isEmpty());
        // The firmware must appear in the report exactly as in the record, ended by a newline.
        QVERIFY(run.developer.contains("Firmware version: " + record->instrument.firmware + "\n"));
        // Duplicates such as the six "(X=" entries and the two Button Test headings each have to
        // be found again after the previous match.
        const QStringList steps{
            "\nOpen instrument\n", "Connection: Successful", "Open instrument '", "': Successful",
            "\nInstrument information\n", "Instrument inspection: Successful", "Serial number Tavio: 1200345",
            "Type: Tavio", "Revision: E", "Firmware version: ", "CPLD version: ", "Dark measurement count: ",
            "Lamp burning time: ", " seconds", "Spot measurement count: ", "Scan measurement count: ",
            "Factory calibration: ", "Spectral Module ID: ", "Supplier: '", "Warranty start date: ",
            "Recertification date: ", "\nButton Test\n", "Button: Successful", "\nEmission test\n",
            "Emission calibration: Successful", "Prepare the instrument for emission measurement", "(X=", "(X=",
            "(X=", "(X=", "(X=", "(X=", "Emission: Successful", "\nButton Test\n", "Button: Successful",
            "\nNoise Tests\n", "Noise measurements: Successful", "Noise result: Successful (electronic noise: ",
            "\nReflectance test\n", "Reflectance Spot calibration: Successful"};
        QStringList all = steps;
        for (int i = 1; i <= 10; ++i)
            all << QString("Reflectance Spot measurement %1: Successful (").arg(i);
        all << "Lamp test: Successful (minL=" << "Reflectance drift test: Successful ("
            << "Reflectance Scan calibration: Successful" << "Dual Reflectance Spot calibration: Successful"
            << "Dual Reflectance Spot test: Successful" << "Dual Reflectance Scan calibration: Successful (WLS="
            << "\nPositioning Sensor Test\n" << "Scan with positioning sensors: Successful (min: "
            << "*** PASS ***" << "<DEVICE_DATA_BEGIN Tavio 1200345";
        // Each search starts just past the previous match, so the list checks order and repetition
        // as well as presence.
        int at = 0;
        for (const QString& step : all) {
            const int found = run.developer.indexOf(step, at);
            QVERIFY2(found >= 0, qPrintable("missing in order: " + step + "\n----\n" + run.developer));
            at = found + int(step.size());
        }
        // Revision E has no dark measurement, and nothing failed or repeated.
        QVERIFY(!run.developer.contains("Dark measurement:"));
        // Any occurrence of "Fail", even inside a longer word, fails the row.
        QVERIFY(!run.developer.contains("Fail"));
        QVERIFY(!run.developer.contains("Repeating test"));
        // boxes collects every message box the run showed. A clean run shows none, and the list is
        // printed if one appears.
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
    }

    void runs_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QStringList>("developerHas");
        QTest::addColumn<QStringList>("userHas");
        QTest::addColumn<QStringList>("developerLacks");
        QTest::addColumn<QStringList>("boxes"); // titles

        const QString reflectanceTip = "Are the measurement head and the white tile clean?";
        // The operator repeats a failing test twice, then gives up.
        const QStringList ThreeRepeatQuestions{"Test failed", "Test failed", "Test failed"};
        const QString usbTip = "Please connect the Tavio directly to a main USB port.";

        // --- Open ---
        QTest::newRow("open: in use (51) fails with its box and tip")
            << "tavio-e" << With().Fault(TavioFault::InUse) << Kalvex::Failed
            << QStringList{"Open instrument '", ": Fail (", " - 51", "Inspection: "}
            << QStringList{"This instrument is already in use.\nPlease quit all Ulo applications first."}
            << QStringList{"Instrument information", "DEVICE_DATA_BEGIN"}
            << QStringList{"Instrument is already in use"};
        // A corrupted instrument still gets its device data block in the report, while the
        // inspection and information steps are skipped.
        QTest::newRow("open: corrupted (71) fails with its box, tip and data block")
            << "tavio-e" << With().Fault(TavioFault::Corrupted) << Kalvex::Failed
            << QStringList{": Fail (", " - 71", "<DEVICE_DATA_BEGIN Tavio 1200345", "DEVICE_DATA_END"}
            << QStringList{"This instrument is corrupted.\nPlease contact Ombrix Customer Service."}
            << QStringList{"Inspection: ", "Instrument information"} << QStringList{"Instrument corrupted"};
        // --- Information ---
        QTest::newRow("information: unset recertification shows a dash")
            << "tavio-e" << With().Option("13002", "0") << Kalvex::Passed
            << QStringList{"Recertification date: -\n"} << QStringList{"Recertification date: -"}
            << QStringList{} << QStringList{};
        // Option 1212 is read day-first before revision E and year-first from E on; both spellings
        // print as 2021-03-15.
        QTest::newRow("information: DDMMYYYY before revision E")
            << "tavio-c" << With().Option("1212", "15032021") << Kalvex::Passed
            << QStringList{"Factory calibration: 2021-03-15\n"} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("information: YYYYMMDD from revision E")
            << "tavio-e" << With().Option("1212", "20210315") << Kalvex::Passed
            << QStringList{"Factory calibration: 2021-03-15\n"} << QStringList{} << QStringList{} << QStringList{};
        // Month 13 makes the date invalid, so the digits are printed unchanged.
        QTest::newRow("information: an invalid date keeps the raw value")
            << "tavio-e" << With().Option("1212", "20211345") << Kalvex::Passed
            << QStringList{"Factory calibration: 20211345\n"} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("information: type 130")
            << "tavio-e" << With().Option("3012", "130") << Kalvex::Passed
            << QStringList{"Type: Tavio (M2 only)"} << QStringList{} << QStringList{} << QStringList{};

        // --- Button ---
        QTest::newRow("button: nobody presses, time-out")
            << "tavio-e" << [] { Setup s; s.operatorOff = true; return s; }() << Kalvex::Failed
            << QStringList{"Button: Fail (Timeout)"}
            << QStringList{"Press the measurement button on your Tavio."}
            << QStringList{"Emission test"} << QStringList{"Test failed"};

        // --- Emission ---
        QTest::newRow("emission: off the tile (54) fails without a Fail text and is not repeated")
            << "tavio-e" << With().Fault(TavioFault::OffTile) << Kalvex::Failed
            << QStringList{"Emission calibration\n"}
            << QStringList{"Check if the Tavio is positioned properly on the white tile!"}
            << QStringList{"Emission calibration: Fail", "Repeating test"} << QStringList{};
        // Three expected questions make runs() answer Yes, Yes, No. Repeats 2 and 3 run with the
        // emission calibration skipped, and there is no fourth.
        QTest::newRow("emission: swapped channels, repeat skips the calibration")
            << "tavio-e" << With().Fault(TavioFault::EmissionChannelSwap) << Kalvex::Failed
            << QStringList{"Emission: Fail", "Repeating test 2...", "Emission calibration: Skipped",
                           "Repeating test 3..."}
            << QStringList{} << QStringList{"Repeating test 4"} << ThreeRepeatQuestions;
        // With exactly 120 s of calibration left no repeat is offered; with 121 s it is. A repeat
        // therefore needs strictly more than 120 s.
        QTest::newRow("emission: 120 s of calibration left, no repeat offered")
            << "tavio-e"
            << With().Fault(TavioFault::EmissionChannelSwap).Option("TimeUntilCalibrationExpire", "120")
            << Kalvex::Failed << QStringList{"Emission: Fail"} << QStringList{}
            << QStringList{"Repeating test", "Skipped"} << QStringList{};
        QTest::newRow("emission: 121 s of calibration left, repeat offered")
            << "tavio-e"
            << With().Fault(TavioFault::EmissionChannelSwap).Option("TimeUntilCalibrationExpire", "121")
            << Kalvex::Failed << QStringList{"Emission: Fail", "Emission calibration: Skipped"} << QStringList{}
            << QStringList{} << ThreeRepeatQuestions;

        // --- Noise ---
        QTest::newRow("noise: dark level +300 fails")
            << "tavio-c" << [] { Setup s; s.rawLevel = 300; return s; }() << Kalvex::Failed
            << QStringList{"Dark measurement: Fail (dark noise: 300.000)"} << QStringList{}
            << QStringList{"Noise measurements"} << QStringList{};
        QTest::newRow("noise: dark level -300 fails")
            << "tavio-c" << [] { Setup s; s.rawLevel = -300; return s; }() << Kalvex::Failed
            << QStringList{"Dark measurement: Fail (dark noise: -300.000)"} << QStringList{} << QStringList{}
            << QStringList{};
        // Readings identical from one to the next give an electronic noise of 0.000.
        QTest::newRow("noise: dark level 299, identical readings, noise 0.000")
            << "tavio-c" << [] { Setup s; s.rawLevel = 299; return s; }() << Kalvex::Passed
            << QStringList{"Dark measurement: Successful (dark noise: 299.000)",
                           "Noise result: Successful (electronic noise: 0.000)"}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("noise: dark offset")
            << "tavio-c" << With().Fault(TavioFault::DarkOffset) << Kalvex::Failed
            << QStringList{"Dark measurement: Fail (dark noise: 4"} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("noise: noisy sensor")
            << "tavio-e" << With().Fault(TavioFault::NoisySensor) << Kalvex::Failed
            << QStringList{"Noise result: Fail (electronic noise: "} << QStringList{} << QStringList{}
            << QStringList{};

        // --- Reflectance ---
        QTest::newRow("lamp: MIT 120 of CIT 100 at LOT 0 passes")
            << "tavio-e" << With().Option("30002", "120").Option("3014", "100").Option("10004", "0")
            << Kalvex::Passed << QStringList{"Lamp test: Successful (minL=", "MIT=120 CIT=100 LOT=0)"}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("lamp: MIT 121 fails with the reflectance tips")
            << "tavio-e" << With().Option("30002", "121").Option("3014", "100").Option("10004", "0")
            << Kalvex::Failed << QStringList{"Lamp test: Fail (minL=", "MIT=121 CIT=100 LOT=0)"}
            << QStringList{reflectanceTip, "Is the protective slider for the white tile open?"}
            << QStringList{"Reflectance drift test"} << QStringList{};
        // Revision C's tips leave out the slider line that revision E adds.
        QTest::newRow("lamp: revision C tips leave out the slider")
            << "tavio-c" << With().Option("30002", "121").Option("3014", "100").Option("10004", "0")
            << Kalvex::Failed << QStringList{"Lamp test: Fail ("} << QStringList{reflectanceTip}
            << QStringList{} << QStringList{};
        // At a LOT of 360001 s the limit is 200.004, as recordedMeasurement records, so MIT 200
        // passes.
        QTest::newRow("lamp: LOT above 360000 allows MIT 200 of CIT 100")
            << "tavio-e" << With().Option("30002", "200").Option("3014", "100").Option("10004", "360001")
            << Kalvex::Passed << QStringList{"Lamp test: Successful ("} << QStringList{} << QStringList{}
            << QStringList{};
        // A burning time in fractional seconds counts by its whole seconds:
        // 180000 s allow MIT up to 100 x 1.33335 x 1.2 = 160.002.
        QTest::newRow("lamp: fractional LOT 180000.7, MIT 160 passes")
            << "tavio-e" << With().Option("30002", "160").Option("3014", "100").Option("10004", "180000.7")
            << Kalvex::Passed << QStringList{"Lamp test: Successful ("} << QStringList{} << QStringList{}
            << QStringList{};
        // The limit at 180000 s is 160.002, so 161 lies above it.
        QTest::newRow("lamp: fractional LOT 180000.7, MIT 161 fails")
            << "tavio-e" << With().Option("30002", "161").Option("3014", "100").Option("10004", "180000.7")
            << Kalvex::Failed << QStringList{"Lamp test: Fail ("} << QStringList{} << QStringList{} << QStringList{};
        // Every judgement of the suite on both sides of its limit.
        QTest::newRow("lamp: one lightness of exactly 30 fails")
            << "tavio-e" << With().Spots(30.0, 95.0) << Kalvex::Failed << QStringList{"Lamp test: Fail (minL=30.000"}
            << QStringList{} << QStringList{} << QStringList{};
        // 30.01 clears the exclusive lightness limit, but the jump from 30.01 to 95 then fails the
        // drift test.
        QTest::newRow("lamp: one lightness of 30.01 passes (the drift then fails)")
            << "tavio-e" << With().Spots(30.01, 95.0) << Kalvex::Failed
            << QStringList{"Lamp test: Successful (minL=30.010", "Reflectance drift test: Fail ("} << QStringList{}
            << QStringList{} << QStringList{};
        QTest::newRow("lamp: a mean lightness of 30.01 passes")
            << "tavio-e" << With().Spots(30.01, 30.01) << Kalvex::Passed
            << QStringList{"Lamp test: Successful (minL=30.010 meanL=30.010"} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("lamp: MIT 200 of CIT 100 at LOT 360000.9 passes")
            << "tavio-e" << With().Option("30002", "200").Option("3014", "100").Option("10004", "360000.9")
            << Kalvex::Passed << QStringList{"Lamp test: Successful ("} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("drift: average dE 0.0999 passes")
            << "tavio-e" << With().Alternating(95.0, 95.1998) << Kalvex::Passed
            << QStringList{"Reflectance drift test: Successful (0.100)"} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("drift: average dE 0.1001 fails")
            << "tavio-e" << With().Alternating(95.0, 95.2002) << Kalvex::Failed
            << QStringList{"Reflectance drift test: Fail (0.100)"} << QStringList{} << QStringList{} << QStringList{};
        // Ten readings whose squared deviations add up to 900 give a noise
        // of exactly 10, which fails; 882 gives 9.899.
        QTest::newRow("noise: exactly 10 fails")
            << "tavio-e" << With().Noise({20, -20, 5, -5, 5, -5, 0, 0, 0, 0}) << Kalvex::Failed
            << QStringList{"Noise result: Fail (electronic noise: 10.000)"} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("noise: 9.899 passes")
            << "tavio-e" << With().Noise({20, -20, 5, -5, 4, -4, 0, 0, 0, 0}) << Kalvex::Passed
            << QStringList{"Noise result: Successful (electronic noise: 9.899)"} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("lamp: weak lamp")
            << "tavio-e" << With().Fault(TavioFault::WeakLamp) << Kalvex::Failed
            << QStringList{"Lamp test: Fail ("} << QStringList{reflectanceTip} << QStringList{} << QStringList{};
        QTest::newRow("drift: a drifting lamp exceeds the limit")
            << "tavio-e" << With().Fault(TavioFault::LampDrift) << Kalvex::Failed
            << QStringList{"Reflectance drift test: Fail ("} << QStringList{reflectanceTip} << QStringList{}
            << QStringList{};
        // Error 53 replaces the reflectance tip with the USB tip, so the reflectance tip must not
        // appear.
        QTest::newRow("reflectance: USB power (53) gives the USB tip")
            << "tavio-e" << With().Fault(TavioFault::UsbPower) << Kalvex::Failed
            << QStringList{"Reflectance Spot calibration: Fail (", " - 53)"} << QStringList{usbTip}
            << QStringList{reflectanceTip} << QStringList{};

        // --- Positioning sensor ---
        QTest::newRow("zebra: 15 cm is too short")
            << "tavio-e" << [] { Setup s; s.slideMetres = 0.15; return s; }() << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (min: ", "total distance: 0.15"}
            << QStringList{"(Moving distance: 15.", "Move your Tavio from one end to the other end of the ruler"}
            << QStringList{} << ThreeRepeatQuestions;
        QTest::newRow("zebra: 110 cm is too long")
            << "tavio-e" << [] { Setup s; s.slideMetres = 1.1; return s; }() << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (min: ", "total distance: 1.1"}
            << QStringList{"(Moving distance: 110."} << QStringList{} << ThreeRepeatQuestions;
        // The travelled distance must lie strictly between 20 cm and 1 m.
        QTest::newRow("zebra: 19.5 cm fails")
            << "tavio-e" << [] { Setup s; s.slideMetres = 0.195; return s; }() << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (min: "} << QStringList{}
            << QStringList{} << ThreeRepeatQuestions;
        QTest::newRow("zebra: 20.5 cm passes")
            << "tavio-e" << [] { Setup s; s.slideMetres = 0.205; return s; }() << Kalvex::Passed
            << QStringList{"Scan with positioning sensors: Successful (min: "} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("zebra: 99.5 cm passes")
            << "tavio-e" << [] { Setup s; s.slideMetres = 0.995; return s; }() << Kalvex::Passed
            << QStringList{"Scan with positioning sensors: Successful (min: "} << QStringList{} << QStringList{}
            << QStringList{};
        QTest::newRow("zebra: 100.5 cm fails")
            << "tavio-e" << [] { Setup s; s.slideMetres = 1.005; return s; }() << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (min: "} << QStringList{}
            << QStringList{} << ThreeRepeatQuestions;
        // Ruler positions are exact, so the recorded maximum is the travel itself. Exactly 0.2 m
        // and 1.0 m both fail, so both limits are exclusive. These rows expect a single question,
        // for which runs() sets no answer of its own.
        QTest::newRow("zebra: a travel of exactly 0.2 m fails")
            << "tavio-e" << With().Ruler(0.2f, 12) << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (min: 0.000, max: 0.200"} << QStringList{}
            << QStringList{} << QStringList{"Test failed"};
        QTest::newRow("zebra: a travel of 0.2001 m passes")
            << "tavio-e" << With().Ruler(0.2001f, 12) << Kalvex::Passed
            << QStringList{"Scan with positioning sensors: Successful (min: 0.000, max: 0.200"} << QStringList{}
            << QStringList{} << QStringList{};
        QTest::newRow("zebra: a travel of 0.9999 m passes")
            << "tavio-e" << With().Ruler(0.9999f, 12) << Kalvex::Passed
            << QStringList{"Scan with positioning sensors: Successful (min: 0.000, max: 1.000"} << QStringList{}
            << QStringList{} << QStringList{};
        QTest::newRow("zebra: a travel of exactly 1 m fails")
            << "tavio-e" << With().Ruler(1.0f, 12) << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (min: 0.000, max: 1.000"} << QStringList{}
            << QStringList{} << QStringList{"Test failed"};
        // Nine judged positions count as moving too fast, while the next row's ten are judged (see
        // Ruler).
        QTest::newRow("zebra: 10 positions are too few")
            << "tavio-e" << With().Ruler(0.4f, 10) << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: FailInstrument moved too fast"} << QStringList{}
            << QStringList{} << QStringList{"Test failed"};
        QTest::newRow("zebra: 11 positions are judged")
            << "tavio-e" << With().Ruler(0.4f, 11) << Kalvex::Passed
            << QStringList{"Scan with positioning sensors: Successful ("} << QStringList{} << QStringList{}
            << QStringList{};
        // A 90 ms slide is too fast; the next row's 100 ms is not.
        QTest::newRow("zebra: 10 positions, moved too fast")
            << "tavio-e" << [] { Setup s; s.slideMs = 90; return s; }() << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: FailInstrument moved too fast"}
            << QStringList{"Instrument moved too fast"} << QStringList{} << ThreeRepeatQuestions;
        QTest::newRow("zebra: 11 positions are enough")
            << "tavio-e" << [] { Setup s; s.slideMs = 100; return s; }() << Kalvex::Passed
            << QStringList{"Scan with positioning sensors: Successful ("} << QStringList{} << QStringList{}
            << QStringList{};
        // A press with no slide gives error 67, reported with its event text.
        QTest::newRow("zebra: pressed but not moved (67)")
            << "tavio-e" << [] { Setup s; s.slideMetres = 0; return s; }() << Kalvex::Failed
            << QStringList{"Scan with positioning sensors: Fail (", "Event: '"}
            << QStringList{"No movement of your Tavio detected."} << QStringList{} << ThreeRepeatQuestions;
        // Without the ruler sensor the positioning section is left out entirely and the run still
        // passes.
        QTest::newRow("zebra: no ruler sensor, no test")
            << "tavio-e" << With().Option("HasZebraRulerSensor", "0") << Kalvex::Passed << QStringList{}
            << QStringList{} << QStringList{"Positioning Sensor Test", "Scan with positioning sensors"}
            << QStringList{};
    }

    void runs()
    {
        QFETCH(QString, instrument);
        QFETCH(Setup, setup);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QStringList, developerHas);
        QFETCH(QStringList, userHas);
        QFETCH(QStringList, developerLacks);
        QFETCH(QStringList, boxes);

        Prepare(instrument, setup);
        // QVERIFY returns from runs() if the instrument could not be opened beforehand.
        if (setup.openFirst)
            QVERIFY(OpenedHandle(qPrintable(instrument)) != 0);

        SuiteRun run;
        if (setup.operatorOff)
            run.answer = DeclineRepeat;
        // The operator never repeats a failed test on its own; the person
        // of the row repeats as often as the row expects the question.
        const int repeats = int(boxes.count("Test failed")) - 1;
        // Counts only the "Test failed" questions. Other boxes get NoButton from the lambda below.
        int asked = 0;
        if (!setup.operatorOff && repeats > 0) {
            run.answer = [&asked, repeats](const QString& title, const QString&) {
                if (title != "Test failed")
                    return QMessageBox::NoButton;
                // With repeats at 2, the first two questions get Yes and the third gets No, so the
                // row sees exactly three questions.
                return ++asked <= repeats ? QMessageBox::Yes : QMessageBox::No;
            };
        }
        run.Start(qPrintable(instrument));
        QVERIFY(run.WaitFinished());
        // The end of the run, before the report notes: where it went wrong.
        const QString report = "\n----\n" + run.developer.section("\n\n*** ", 0, 0).right(1200) + "\n----\n"
                               + run.boxes.join("\n");
        QVERIFY2(run.status == status, qPrintable(QString("status %1").arg(int(run.status)) + report));
        for (const QString& text : developerHas)
            QVERIFY2(run.developer.contains(text), qPrintable(text + report));
        for (const QString& text : userHas)
            QVERIFY2(run.user.contains(text), qPrintable(text + "\n----\n" + run.user));
        for (const QString& text : developerLacks)
            QVERIFY2(!run.developer.contains(text), qPrintable("unexpected: " + text + report));
        QStringList titles;
        // Each entry of boxes is a title, '|', then the text. Only titles are compared, in order
        // and by count.
        for (const QString& box : run.boxes)
            titles << box.section('|', 0, 0);
        QVERIFY2(titles == boxes, qPrintable(titles.join(", ") + report));
    }

    // What a judged step keeps in the run's record: its value, the limit it
    // was held to and the verdict, at each limit and on both sides of it.
    void recordedMeasurement_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("passed");
        // raw and lamp build the same setups as the runs_data rows, so each recorded value matches
        // a report line checked above.
        auto raw = [](int level) { Setup s; s.rawLevel = level; return s; };
        auto lamp = [](const char* mit, const char* lot) {
            return With().Option("30002", mit).Option("3014", "100").Option("10004", lot);
        };
        const QString dark = "Dark measurement";
        const QString noise = "Noise result";
        const QString ruler = "Scan with positioning sensors";
        QTest::newRow("dark level at the upper limit")
            << "tavio-c" << raw(300) << dark << "Dark level" << 300.0 << "" << "(-300, 300)" << false;
        QTest::newRow("dark level just inside")
            << "tavio-c" << raw(299) << dark << "Dark level" << 299.0 << "" << "(-300, 300)" << true;
        QTest::newRow("dark level at the lower limit")
            << "tavio-c" << raw(-300) << dark << "Dark level" << -300.0 << "" << "(-300, 300)" << false;
        QTest::newRow("noise at the limit")
            << "tavio-e" << With().Noise({20, -20, 5, -5, 5, -5, 0, 0, 0, 0}) << noise << "Electronic noise"
            << 10.0 << "" << "< 10" << false;
        // 9.8995 is sqrt(98) rounded to four places.
        QTest::newRow("noise just inside")
            << "tavio-e" << With().Noise({20, -20, 5, -5, 4, -4, 0, 0, 0, 0}) << noise << "Electronic noise"
            << 9.8995 << "" << "< 10" << true;
        QTest::newRow("lowest lightness at the limit")
            << "tavio-e" << With().Spots(30.0, 95.0) << "Lamp test" << "Lowest white L*" << 30.0 << "" << "> 30"
            << false;
        QTest::newRow("lowest lightness just inside")
            << "tavio-e" << With().Spots(30.01, 95.0) << "Lamp test" << "Lowest white L*" << 30.01 << "" << "> 30"
            << true;
        QTest::newRow("mean lightness at the limit")
            << "tavio-e" << With().Spots(30.0, 30.0) << "Lamp test" << "Mean white L*" << 30.0 << "" << "> 30"
            << false;
        QTest::newRow("mean lightness just inside")
            << "tavio-e" << With().Spots(30.01, 30.01) << "Lamp test" << "Mean white L*" << 30.01 << "" << "> 30"
            << true;
        QTest::newRow("integration time at the limit")
            << "tavio-e" << lamp("120", "0") << "Lamp test" << "Lamp integration time" << 120.0 << "" << "<= 120"
            << true;
        QTest::newRow("integration time just outside")
            << "tavio-e" << lamp("121", "0") << "Lamp test" << "Lamp integration time" << 121.0 << "" << "<= 120"
            << false;
        // Shows the limit that allows MIT 200 at a LOT of 360001 s.
        QTest::newRow("integration time of an old lamp")
            << "tavio-e" << lamp("200", "360001") << "Lamp test" << "Lamp integration time" << 200.0 << ""
            << "<= 200.004" << true;
        QTest::newRow("drift just inside")
            << "tavio-e" << With().Alternating(95.0, 95.1998) << "Reflectance drift test" << "Reflectance drift"
            << 0.0999 << "dE" << "< 0.1" << true;
        QTest::newRow("drift just outside")
            << "tavio-e" << With().Alternating(95.0, 95.2002) << "Reflectance drift test" << "Reflectance drift"
            << 0.1001 << "dE" << "< 0.1" << false;
        QTest::newRow("long-term drift at the limit")
            << "tavio-e" << With().Blocks(95.0, 94.0) << "Reflectance long-term drift test" << "Long-term drift"
            << 1.0 << "dE" << "< 1" << false;
        QTest::newRow("long-term drift just inside")
            << "tavio-e" << With().Blocks(95.0, 94.001) << "Reflectance long-term drift test" << "Long-term drift"
            << 0.999 << "dE" << "< 1" << true;
        // The recorded distance is in centimetres: a 0.2 m ruler travel gives 20.
        QTest::newRow("moving distance at the lower limit")
            << "tavio-e" << With().Ruler(0.2f, 12) << ruler << "Moving distance" << 20.0 << "cm" << "(20, 100)"
            << false;
        QTest::newRow("moving distance just inside the lower limit")
            << "tavio-e" << With().Ruler(0.2001f, 12) << ruler << "Moving distance" << 20.01 << "cm" << "(20, 100)"
            << true;
        QTest::newRow("moving distance just inside the upper limit")
            << "tavio-e" << With().Ruler(0.9999f, 12) << ruler << "Moving distance" << 99.99 << "cm" << "(20, 100)"
            << true;
        QTest::newRow("moving distance at the upper limit")
            << "tavio-e" << With().Ruler(1.0f, 12) << ruler << "Moving distance" << 100.0 << "cm" << "(20, 100)"
            << false;
    }

    void recordedMeasurement()
    {
        QFETCH(QString, instrument);
        QFETCH(Setup, setup);
        QFETCH(QString, step);
        QFETCH(QString, measurement);
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, limit);
        QFETCH(bool, passed);
        Prepare(instrument, setup);
        SuiteRun run;
        std::optional<Kalvex::History::RunRecord> record;
        KeepRecord(run, record);
        // Declining repeats ends the run after the judged step's first attempt, so one attempt's
        // measurement is recorded.
        run.answer = DeclineRepeat;
        run.Start(qPrintable(instrument),
                  setup.lampProcedure ? &TestThread::StartTavioLongTermLampTest : &TestThread::StartTestTavio);
        QVERIFY(run.WaitFinished());
        QVERIFY(record);
        const Kalvex::History::Measurement* found = nullptr;
        QString foundIn;
        // Only the first measurement with the name counts, and the step it was found in must be
        // the row's.
        for (const auto& located : record->AllMeasurements()) {
            if (!found && located.measurement->name == measurement) {
                found = located.measurement;
                foundIn = located.step->name;
            }
        }
        QVERIFY2(found, qPrintable(run.developer.section("\n\n*** ", 0, 0).right(1200)));
        QCOMPARE(foundIn, step);
        // A tolerance of 5e-4 admits float positions such as 0.2001f (about 20.0100005 cm) and
        // rounded expectations such as 9.8995 for sqrt(98).
        QVERIFY2(qAbs(found->value - value) < 5e-4, qPrintable(QString::number(found->value, 'g', 10)));
        QCOMPARE(found->unit, unit);
        QCOMPARE(LimitText(*found), limit);
        QCOMPARE(found->passed, passed);
    }

    // Stop during a wait, or the cable out during a step: the run closes at
    // once. From the dialog of the test on, nobody acts and the clock runs
    // at real time, so a wait not woken would outlast the bound by far.
    void interrupt_data()
    {
        QTest::addColumn<QString>("action"); // "stop", "unplug", "replug", "disconnect"
        QTest::addColumn<QString>("dialog"); // its class and title
        QTest::addColumn<QString>("waiting"); // a label shown once the wait has begun; empty: the dialog
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QString>("developerHas");
        const QString button = "press the measurement button";
        const QString ruler = "aluminum ruler";
        QTest::newRow("stop: button wait") << "stop" << "UloDialog Button test" << button << Kalvex::Aborted
                                           << "Button: Fail (Aborted)";
        QTest::newRow("stop: emission continue wait")
            << "stop" << "EmissionDialog" << QString() << Kalvex::Aborted << "Prepare the instrument";
        QTest::newRow("stop: positioning sensor wait") << "stop" << "UloDialog Positioning Sensor Test" << ruler
                                                       << Kalvex::Aborted << "Scan with positioning sensors: Fail (Aborted)";
        QTest::newRow("unplug: button wait") << "unplug" << "UloDialog Button test" << button << Kalvex::Failed
                                             << "Button: Fail (device disconnected)";
        QTest::newRow("unplug: positioning sensor wait")
            << "unplug" << "UloDialog Positioning Sensor Test" << ruler << Kalvex::Failed
            << "Scan with positioning sensors: Fail (";
        QTest::newRow("unplug: emission measurement")
            << "disconnect" << "EmissionDialog" << QString() << Kalvex::Failed << " - 12)";
        // Back on the bus at once: the run's session is gone all the same,
        // and no repeat is offered (nobody would answer it here).
        QTest::newRow("replug: button wait") << "replug" << "UloDialog Button test" << button << Kalvex::Failed
                                             << "Button: Fail (device disconnected)";
        QTest::newRow("replug: positioning sensor wait")
            << "replug" << "UloDialog Positioning Sensor Test" << ruler << Kalvex::Failed
            << "Scan with positioning sensors: Fail (Tavio disconnected)";
    }

    void interrupt()
    {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QString, waiting);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QString, developerHas);
        // Every row uses the revision E instrument.
        const auto tavio = TavioBench::Instance().Instrument("tavio-e");

        SuiteRun run;
        bool reached = false;
        // Called for each dialog the run shows. The name is the class name, a space and the title,
        // matched by prefix, so "EmissionDialog" matches whatever its title is. reached lets only
        // the first match act.
        run.dialogShown = [&](QDialog* shown) {
            const QString name = QString(shown->metaObject()->className()) + " " + shown->windowTitle();
            if (reached || !name.startsWith(dialog))
                return;
            reached = true;
            // For "disconnect" the operator and clock stay as they were, and the instrument drops
            // out at its next step, giving the " - 12)" line.
            if (action == "disconnect") {
                tavio->SetFault(TavioFault::DisconnectNextStep, true);
                return;
            }
            // From here nobody acts and the clock runs in real time, so within the 5000 ms bound
            // the wait can end only through the interruption.
            TavioBench::Instance().Operator().SetEnabled(false);
            Kalvex::Clock::SetSpeed(1);
        };
        run.Start("tavio-e");
        QVERIFY2(SuiteRun::WaitFor([&] { return reached || run.done; }, RunTimeoutMs), qPrintable(run.developer));
        // The run must have reached the dialog; finishing first would leave nothing to interrupt.
        QVERIFY2(!run.done, qPrintable(run.developer));
        if (action != "disconnect") {
            // Waits up to 10 s for the label to show, so that the Stop or unplug lands inside the
            // wait rather than before it, then 50 ms more.
            QVERIFY(SuiteRun::WaitFor(
                [&] { return waiting.isEmpty() || SuiteRun::DialogShowing(waiting) != nullptr; }, 10000));
            QTest::qWait(50);
            if (action == "stop")
                run.Stop();
            else
                QVERIFY(tavio->Unplug());
            if (action == "replug")
                QVERIFY(tavio->Plug());
        }
        // 5000 ms of real time is far below what a wait not woken would take.
        QVERIFY2(run.WaitFinished(5000), qPrintable(run.developer));
        QVERIFY2(run.status == status, qPrintable(run.developer));
        QVERIFY2(run.developer.contains(developerHas), qPrintable(developerHas + "\n----\n" + run.developer.section("\n\n*** ", 0, 0).right(500)));
        if (action == "stop")
            qInfo("closed %lld ms after Stop", run.finishedAfterAbortMs);
    }

    // The long-term lamp test from the Service menu: two blocks of spot
    // measurements around the pause, each judged on its own, and the drift
    // of the lamp between their means.
    void lampTest_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Kalvex::TestExitStatus>("status");
        QTest::addColumn<QStringList>("developerHas");
        // The second block's lightness lower.
        auto blocks = [](double first, double second) { return With().Blocks(first, second); };
        QTest::newRow("pass, revision E")
            << "tavio-e" << Setup() << Kalvex::Passed
            << QStringList{"\nTavio Lamp test\n", "Reflectance Spot measurement 10: Successful",
                           "Wait for 10 minutes: Successful", "Reflectance long-term drift test: Successful (0.0"};
        QTest::newRow("pass, revision C") << "tavio-c" << Setup() << Kalvex::Passed
                                          << QStringList{"Wait for 10 minutes: Successful"};
        QTest::newRow("long-term drift 0.999") << "tavio-e" << blocks(95.0, 94.001) << Kalvex::Passed
                                               << QStringList{"Reflectance long-term drift test: Successful (0.999)"};
        QTest::newRow("long-term drift 1.000") << "tavio-e" << blocks(95.0, 94.0) << Kalvex::Failed
                                               << QStringList{"Reflectance long-term drift test: Fail (1.000)"};
        // Unseen within a block, plain over the pause.
        QTest::newRow("slow lamp drift")
            << "tavio-e" << With().Fault(TavioFault::SlowLampDrift) << Kalvex::Failed
            << QStringList{"Lamp test: Successful", "Reflectance drift test: Successful",
                           "Wait for 10 minutes: Successful", "Reflectance long-term drift test: Fail ("};
        // A block's own drift fails before the pause is waited for.
        QTest::newRow("drifting first block") << "tavio-e" << With().Alternating(95.0, 95.3) << Kalvex::Failed
                                              << QStringList{"Reflectance drift test: Fail (0.150)"};
    }

    void lampTest()
    {
        QFETCH(QString, instrument);
        QFETCH(Setup, setup);
        QFETCH(Kalvex::TestExitStatus, status);
        QFETCH(QStringList, developerHas);
        // Only faults and spots are applied, not through Prepare. Spot lists reach the instrument
        // unexpanded, and options, raw readings and slide are left as they were.
        const auto tavio = TavioBench::Instance().Instrument(instrument);
        for (TavioFault fault : setup.faults)
            tavio->SetFault(fault, true);
        if (!setup.spots.empty())
            tavio->SetReflectanceReadings(setup.spots);
        // Revisions A to D show the first generation's timer picture.
        const QString timer = instrument == "tavio-c" ? "UloTimerA.png" : "UloTimerE.png";
        // Set once the timer picture has been found on screen.
        bool timerShown = false;

        SuiteRun run;
        run.dialogShown = [&](QDialog* shown) {
            if (shown->windowTitle() != "Tavio Lamp test")
                return;
            // Once the dialog and its picture are on the screen.
            QTimer::singleShot(0, &run, [&] { timerShown |= bool(Kalvex::Bench::ScreenProbe::FindTarget({timer})); });
        };
        run.Start(qPrintable(instrument), &TestThread::StartTavioLongTermLampTest);
        QVERIFY(run.WaitFinished());
        const QString report = "\n----\n" + run.developer.section("\n\n*** ", 0, 0).right(1500);
        QVERIFY2(run.status == status, qPrintable(QString("status %1").arg(int(run.status)) + report));
        for (const QString& text : developerHas)
            QVERIFY2(run.developer.contains(text), qPrintable(text + report));
        // The procedure has no emission, noise or scan steps, and never repeats.
        QVERIFY(!run.developer.contains("Emission test"));
        QVERIFY(!run.developer.contains("Repeating test"));
        // The picture is required only when the run reached the pause; a block that drifts ends
        // the procedure before it.
        if (run.developer.contains("Wait for 10 minutes"))
            QVERIFY2(timerShown, qPrintable("no " + timer));
    }

    // Stop during the ten-minute pause ends the procedure at once; a pause
    // not woken would last ten minutes of real time here.
    void lampTestStopDuringThePause()
    {
        SuiteRun run;
        bool pausing = false;
        run.dialogShown = [&](QDialog* shown) {
            if (shown->windowTitle() == "Tavio Lamp test") {
                pausing = true;
                // Real time from the pause on, so an unwoken ten-minute wait could not end within
                // the 5000 ms bound.
                Kalvex::Clock::SetSpeed(1);
            }
        };
        run.Start("tavio-e", &TestThread::StartTavioLongTermLampTest);
        // Either the pause dialog appeared or the run ended early; the checks below catch the
        // latter.
        QVERIFY2(SuiteRun::WaitFor([&] { return pausing || run.done; }, RunTimeoutMs), qPrintable(run.developer));
        QTest::qWait(50);
        run.Stop();
        QVERIFY2(run.WaitFinished(5000), qPrintable(run.developer));
        QCOMPARE(run.status, Kalvex::Aborted);
        QVERIFY2(run.developer.contains("Wait for 10 minutes (Aborted)"), qPrintable(run.developer));
        QVERIFY(!run.developer.contains("long-term drift"));
    }

    // Stop pressed before the worker has begun: nothing of the suite runs.
    void stopBeforeTheFirstStep()
    {
        SuiteRun run;
        run.Start("tavio-e");
        // Stop directly after Start, before the worker has opened the instrument.
        run.Stop();
        QVERIFY(run.WaitFinished(5000));
        QCOMPARE(run.status, Kalvex::Aborted);
        QVERIFY2(!run.developer.contains("Open instrument"), qPrintable(run.developer));
    }

    // The instrument needs its 3 s between two spot measurements: a Stop
    // meanwhile ends the step as aborted at once, without measuring. The run
    // goes slowly enough that the worker is still among the spot
    // measurements when the calibration's line reaches this thread, then at
    // real speed, so that waiting out the spacing would show.
    void stopDuringTheSpotSpacing()
    {
        SuiteRun run;
        bool stopped = false;
        // The log signal carries user and developer text. The first developer text naming the spot
        // calibration triggers the Stop once.
        connect(&run.controller, &RunController::log, &run.mainWindow, [&](const QString&, const QString& developer) {
            if (stopped || !developer.contains("Reflectance Spot calibration"))
                return;
            stopped = true;
            Kalvex::Clock::SetSpeed(1);
            // The Stop comes 50 ms later from the main window's event loop, by then in real time
            // and among the spot measurements.
            QTimer::singleShot(50, &run.mainWindow, [&run] { run.Stop(); });
        });
        // Speed 20 instead of 1000 keeps the worker slow enough to still be among the spot
        // measurements when the calibration line arrives.
        Kalvex::Clock::SetSpeed(20);
        run.Start("tavio-e");
        QVERIFY2(run.WaitFinished(), qPrintable(run.developer));
        QCOMPARE(run.status, Kalvex::Aborted);
        // Everything after the first mention of the spot calibration.
        const QString tail = run.developer.section("Reflectance Spot calibration", 1);
        QVERIFY2(tail.contains(QRegularExpression("Reflectance Spot measurement \\d+: Fail \\(Aborted\\)")),
                 qPrintable(tail.left(1500)));
        QVERIFY2(!tail.contains("Lamp test"), qPrintable(tail.left(1500)));
        // The bound lies 500 ms below the full spacing, so a run that waited out the spacing after
        // Stop would fail.
        QVERIFY2(run.finishedAfterAbortMs < UloTestReflectance::MeasurementSpacingMs - 500,
                 qPrintable(QString("closed %1 ms after Stop").arg(run.finishedAfterAbortMs)));
    }

    // The button wait lasts 30 s of the instrument's time: a press just
    // inside passes, one just after comes too late. The clock runs slower
    // here so that the margins stay wide in real time.
    void buttonTimeLimit_data()
    {
        QTest::addColumn<qint64>("pressAfterMs");
        QTest::addColumn<QString>("result");
        QTest::newRow("pressed after 29 s") << qint64(29000) << "Button: Successful";
        QTest::newRow("pressed after 31 s") << qint64(31000) << "Button: Fail (Timeout)";
    }

    void buttonTimeLimit()
    {
        QFETCH(qint64, pressAfterMs);
        QFETCH(QString, result);
        // At speed 10, 29 s and 31 s of instrument time are 2.9 s and 3.1 s of real time.
        Kalvex::Clock::SetSpeed(10);
        TavioBench::Instance().Operator().SetReactionTime(pressAfterMs);
        SuiteRun run;
        run.answer = DeclineRepeat;
        run.Start("tavio-e");
        // Waits up to 20 s of real time for the button step's result line.
        const bool judged = SuiteRun::WaitFor([&] { return run.Section("Button Test").contains("Button: "); }, 20000);
        // Stop cuts off the rest of the suite once the button has been judged.
        run.Stop();
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // the slow reaction for later rows.
        TavioBench::Instance().Operator().SetReactionTime(TavioHands::DefaultReactionMs);
        QVERIFY2(judged, qPrintable(run.developer));
        QVERIFY(run.WaitFinished(20000));
        QVERIFY2(run.Section("Button Test").contains(result), qPrintable(run.Section("Button Test")));
    }

    // The instrument needs 3 s between the end of one spot measurement and
    // the next; the program waits no longer than that (the bench's
    // measurement takes SimulatedTavio::MeasurementMs). A slow clock keeps
    // the upper margin (25 ms) wide enough in real time.
    void spotSpacing()
    {
        Kalvex::Clock::SetSpeed(10);
        const auto tavio = TavioBench::Instance().Instrument("tavio-e");
        SuiteRun run;
        run.Start("tavio-e");
        QVERIFY(run.WaitFinished());
        QCOMPARE(run.status, Kalvex::Passed);
        std::vector<qint64> spots;
        // The bench records a trigger with its time for every measurement; only the reflectance
        // spot triggers are kept.
        for (const auto& trigger : tavio->Triggers()) {
            if (trigger.mode == "ReflectanceSpot")
                spots.push_back(trigger.atMs);
        }
        // Ten spot triggers give nine gaps.
        QCOMPARE(spots.size(), size_t(10));
        // Every gap is long enough; the shortest, least delayed by a busy
        // machine, is not longer than needed.
        qint64 shortest = LLONG_MAX;
        for (size_t i = 1; i < spots.size(); ++i) {
            const qint64 gap = spots[i] - spots[i - 1];
            // No gap may be shorter than the 3000 ms needed after a measurement plus the bench's
            // measurement time.
            QVERIFY2(gap >= 3000 + SimulatedTavio::MeasurementMs,
                     qPrintable(QString("gap %1 ms before spot %2").arg(gap).arg(i + 1)));
            shortest = std::min(shortest, gap);
        }
        // 250 ms of instrument time is 25 ms of real time at speed 10.
        QVERIFY2(shortest < 3000 + SimulatedTavio::MeasurementMs + 250, qPrintable(QString::number(shortest)));
    }

    // A run that ended abruptly left the instrument open (status 3): the run
    // lists it no more, but the open test itself closes and reopens it.
    void openTestClosesAnOpenInstrument()
    {
        // Opens the instrument outside any suite and leaves it open.
        QVERIFY(OpenedHandle("tavio-c") != 0);
        QWidget mainWindow;
        // The suite and the open test are built directly, without a RunController or worker.
        UloSuite suite(&mainWindow, Path("tavio-c"));
        UloTestOpen open(&suite);
        open.BuildSteps();
        // Two steps: the connection, then opening and inspecting, which reads the revision.
        QCOMPARE(open.StepCount(), 2);
        QString user;
        QString developer;
        open.RunStep(0);
        QVERIFY(open.TakeResult(user, developer));
        // The first step notes that the device was already open and still succeeds.
        QCOMPARE(developer, QString("  Connection: Successful (Device was already open)\n"));
        open.RunStep(1);
        QVERIFY2(open.TakeResult(user, developer), qPrintable(developer));
        QCOMPARE(suite.HardwareRevision, 'C');
        // Closed again so that later rows find the instrument closed.
        suite.CloseDevice();
    }

    // Revision C reports eleven items, D twelve, E fifteen.
    void informationItems_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("revision"); // override; empty: its own
        QTest::addColumn<int>("items");
        QTest::newRow("C") << "tavio-c" << QString() << 11;
        QTest::newRow("D") << "tavio-e" << "D" << 12;
        QTest::newRow("E") << "tavio-e" << QString() << 15;
        QTest::newRow("Vistro") << "vistro" << QString() << 15;
    }

    void informationItems()
    {
        QFETCH(QString, instrument);
        QFETCH(QString, revision);
        QFETCH(int, items);
        // Overriding HWRevision makes the revision E instrument report as D.
        if (!revision.isEmpty())
            TavioBench::Instance().Instrument(instrument)->SetOptionOverride("HWRevision", revision);
        SuiteRun run;
        run.Start(qPrintable(instrument));
        QVERIFY(run.WaitFinished());
        QCOMPARE(run.status, Kalvex::Passed);
        // Empty lines are skipped. The first line is the heading, so the item count is the line
        // count minus one.
        const QStringList lines = run.Section("Instrument information").split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size() - 1, items); // after the heading
        // The inspection is always the first item after the heading.
        QVERIFY2(lines.at(1).startsWith("  Instrument inspection: Successful"), qPrintable(lines.join('\n')));
    }
};

QTEST_MAIN(SpectroRunsTest)
#include "tst_tavio_runs.moc"
