// The result disposer of the table steps: how it chains the checks of one
// step, which texts and tips its failures leave, and the diagnostics it
// gathers from the instrument when a calibration misses the white tile.

#include "StandInFixture.h"
#include "UloResultDisposer.h"
#include "UloLibraryText.h"
#include "UloSingleTest.h"
#include "UloStandIn.h"
#include "UloSuite.h"

using namespace TavioTesting;

namespace {

// A test with no steps of its own: the disposer under test writes into it.
class Probe : public UloSingleTest
{
public:
    // Exposes the texts and tip the disposer writes, so rows can compare them once the disposer is
    // destroyed.
    explicit Probe(UloSuite* suite) : UloSingleTest("probe", "probe", suite) {}
    bool CanRepeat() override { return false; }
    void BuildSteps() override {}
    QString User() const { return userText; }
    QString Developer() const { return developerText; }
    QString Tip() const { return tip; }
};

// A failing library call whose last error the rows can quote.
constexpr const char* LastError = "- 'Unknown global option 'KalvexProbe'' - 10";

// Sets a global option the library does not know, so the library's last error holds the text and
// number that LastError quotes; it runs before each Check, so every failure quotes the same pair.
void ProvokeLastError()
{
    UloLibrary::Instance().SetGlobalOption("KalvexProbe", "1");
}

} // namespace

class DisposerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LoadBench();
        QVERIFY2(UloLibrary::Instance().TavioLoaded(), "libTavio.so is not beside the test");
    }

    // Resets the bench before each row, so options and modes set by one row do not leak into the
    // next.
    void init() { ResetBench(); }

    void chain_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("alwaysReport");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("developer");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("marks"); // after the codes: "stop", "stop:<note>", "gone"
        const QString last = LastError;
        const QString mountTip = "Please make sure that the Tavio is correctly mounted on the Gantro table.";
        const QString objectTip = "Please make sure that no objects are leaning or resting on the Gantro table.";

        // With alwaysReport, a clean chain still reports success; a silent disposer leaves both
        // texts empty.
        QTest::newRow("all succeed, reported") << QList<int>{0, 0, 0} << true << true << ": Successful"
                                               << ": Successful" << QString() << QStringList{};
        QTest::newRow("all succeed, silent")
            << QList<int>{0, 0} << false << true << QString() << QString() << QString() << QStringList{};
        // The first failure decides the outcome and a success before it changes nothing; the
        // developer text quotes the library's last error after the code's own text.
        QTest::newRow("failure after success")
            << QList<int>{0, 2002} << false << false << ": Fail (Position not reached)"
            << ": Fail (position not reached " + last + ")" << objectTip << QStringList{};
        // Both user texts run together because Check appends them with no separator, and the tip
        // of the later code replaces the earlier one.
        QTest::newRow("two failures, no separator")
            << QList<int>{2002, 2004} << true << false << ": Fail (Position not reachedTavio not mounted properly on Gantro)"
            << ": Fail (position not reached " + last + "Tavio not mounted properly on Gantro " + last + ")" << mountTip
            << QStringList{};
        // Code 52 has a developer text but no user text, so the user side shows only the bare
        // result; an unnamed code appears as its number.
        QTest::newRow("no user text for the code")
            << QList<int>{52} << false << false << ": Fail" << ": Fail (communication error " + last + ")" << QString()
            << QStringList{};
        QTest::newRow("unnamed code") << QList<int>{4711} << false << false << ": Fail"
                                      << ": Fail (4711 " + last + ")" << QString() << QStringList{};
        QTest::newRow("dirty tile has no tip")
            << QList<int>{2005} << false << false << ": Fail (Gantro white tile dirty)"
            << ": Fail (Gantro white tile dirty " + last + ")" << QString() << QStringList{};
        // Stop cut the step short: never a success, the abort last.
        QTest::newRow("stopped after a success")
            << QList<int>{0} << true << false << ": Fail (Aborted)" << ": Fail (Aborted)" << QString()
            << QStringList{"stop"};
        // Only the first note survives: "waited" is logged, "later" is dropped, and the abort mark
        // follows the error texts.
        QTest::newRow("stopped during a failing call")
            << QList<int>{2002} << true << false << ": Fail (Position not reached) (Aborted)"
            << ": Fail (position not reached " + last + ") (Aborted) (waited)" << objectTip
            << QStringList{"stop:waited", "stop:later"};
        // The instrument left: the disconnect texts once, no library text.
        QTest::newRow("instrument gone")
            << QList<int>{} << true << false << ": Fail (Instrument disconnected)"
            << ": Fail (device not connected - the instrument left during the run)" << QString()
            << QStringList{"gone", "gone"};
    }

    void chain()
    {
        QFETCH(QList<int>, codes);
        QFETCH(bool, alwaysReport);
        QFETCH(bool, ok);
        QFETCH(QString, user);
        QFETCH(QString, developer);
        QFETCH(QString, tip);
        QFETCH(QStringList, marks);

        UloSuite suite(nullptr, Path("tavio-e"));
        Probe test(&suite);
        {
            // The disposer lives in its own scope, so its destructor writes into the test before
            // the comparisons below it.
            UloResultDisposer disposer(&test, alwaysReport);
            for (int code : codes) {
                ProvokeLastError();
                // Only code 0 counts as a pass.
                QCOMPARE(disposer.Check(ULO_Result(code)), code == 0);
            }
            for (const QString& mark : marks) {
                if (mark == "gone")
                    disposer.MarkDisconnected();
                else
                    disposer.MarkAborted(mark.section(':', 1));
            }
            QCOMPARE(disposer.Ok(), ok);
            QVERIFY2(test.User().isEmpty(), "the disposer reports only when its step ends");
        }
        QCOMPARE(test.User(), user);
        QCOMPARE(test.Developer(), developer);
        QCOMPARE(test.Tip(), tip);
    }

    // Codes 13 and 54 add what the instrument knows about its white tile;
    // walking the reflectance modes leaves the last one that could be set.
    void whiteTileDiagnostics_data()
    {
        QTest::addColumn<QString>("benchId");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("modeAfter");
        QTest::addColumn<QString>("tableFigures");
        // The instruments on their own give empty figures after the intensity and no dirt line.
        QTest::newRow("not on white tile, dual channel") << "tavio-e" << 54 << "DualReflectanceSpot" << ", sint: , tol: ";
        QTest::newRow("not calibrated, single channel") << "tavio-c" << 13 << "ReflectanceSpot" << ", sint: , tol: ";
        // Through the table's handle its own figures and dirt check join in.
        QTest::newRow("on the table") << "gantro" << 54 << "DualReflectanceSpot"
                                      << ", sint: 61234, tol: 1500\n    dirt dE: 0.12, lim dirt dE: 0.80, move offset: 0.0";
    }

    void whiteTileDiagnostics()
    {
        QFETCH(QString, benchId);
        QFETCH(int, code);
        QFETCH(QString, modeAfter);
        QFETCH(QString, tableFigures);

        UloSuite suite(nullptr, Path(qPrintable(benchId)));
        // The table registers its extensions and answers through its own handle, while the other
        // benches use the suite's handle.
        if (benchId == "gantro") {
            QCOMPARE(UloLibrary::Instance().RegisterTableExtensions(), ULO_Result(ULO_OK));
            suite.DeviceHandle = Kalvex::Bench::UloStandIn::Instance().HandleOf("gantro");
        }
        QVERIFY(suite.DeviceHandle != 0);
        QCOMPARE(UloLibrary::Instance().OpenDevice(suite.DeviceHandle), ULO_OK);
        // The row starts from a non-reflectance mode, so modeAfter shows that the walk over the
        // reflectance modes changed it.
        QCOMPARE(UloLibrary::Instance().SetOption(suite.DeviceHandle, "MeasurementMode", "EmissionSpot"), ULO_OK);
        Probe test(&suite);
        {
            UloResultDisposer disposer(&test, false);
            ProvokeLastError();
            QVERIFY(!disposer.Check(ULO_Result(code)));
        }
        // LastError begins with the "- '" that Check puts after the code's text, so a single space
        // joins them; no P1 or P2 lines are expected, so these benches report no white-tile
        // positions.
        const QString expected = Ombrix::DeviceDriver::Ulo::SdkErrorText(ULO_Result(code)) + " " + LastError
                                 + "\n    int: " + Option(suite.DeviceHandle, "30002") + tableFigures;
        QCOMPARE(test.Developer(), ": Fail (" + expected + ")");
        // The single-channel bench ends in ReflectanceSpot because it rejects DualReflectanceSpot
        // and the walk skips that mode.
        QCOMPARE(Option(suite.DeviceHandle, "MeasurementMode"), modeAfter);
    }
};

QTEST_MAIN(DisposerTest)
#include "tst_disposer.moc"
