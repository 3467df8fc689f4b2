// The Tavio's controls in the bench panel: every control reaches the
// simulated instrument, and the controls follow the instrument.

#include "BenchPanel.h"
#include "StandInFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>

using namespace TavioTesting;

// Each test gets a new BenchPanel built over a bench that ResetBench has just reset. It then
// either drives a widget found by object name and checks the simulated instrument, or changes the
// instrument and waits for the widget to catch up.
class TavioPanelTest : public QObject
{
    Q_OBJECT

private slots:
    // LoadBench runs once before the first test, while ResetBench runs before every test.
    void initTestCase() { LoadBench(); }

    void init()
    {
        // The bench is reset before the panel is built, so each panel starts from the same bench
        // state rather than from the changes made by the previous test.
        ResetBench();
        panel = std::make_unique<BenchPanel>();
        panel->show();
    }

    // Resetting the unique_ptr destroys this test's panel, so the next init builds a new one.
    void cleanup() { panel.reset(); }

    void everySpectrophotometerHasControls()
    {
        for (const char* id : {"tavio-e", "tavio-c", "vistro", "mounted"})
            QVERIFY2(Find<QWidget>(QString("tavioControls:") + id), id);
        // Passing false marks the widget as expected to be missing, so Find prints no warning when
        // it returns null.
        QVERIFY(!Find<QWidget>("tavioControls:lumeno", false));
        QVERIFY(!Find<QComboBox>("tavioPlace:mounted")->isEnabled());
        QVERIFY(!Find<QPushButton>("tavioSlide:mounted")->isEnabled());
        QVERIFY(!Find<QPushButton>("tavioSlide:vistro")->isEnabled());
        QVERIFY(!Find<QPushButton>("tavioSlide:tavio-c")->isEnabled());
    }

    void handsReachTheInstrument()
    {
        auto tavio = TavioBench::Instance().Instrument("tavio-e");
        const ULO_Handle handle = OpenedHandle("tavio-e");
        EventRecorder recorder;
        recorder.Register();

        auto* place = Find<QComboBox>("tavioPlace:tavio-e");
        // findData looks up the entry whose data is the placement's int value. Emitting activated
        // copies a user's choice, which a plain setCurrentIndex would not emit.
        const int screen = place->findData(int(TavioPlacement::Screen));
        emit place->activated(screen);
        QCOMPARE(tavio->Placement(), TavioPlacement::Screen);

        Find<QPushButton>("tavioPress:tavio-e")->click();
        // The press is confirmed from the client's side: the recorder must see
        // ULO_EVENT_BUTTON_PRESSED on the handle opened for tavio-e. The button must then be let
        // go within EventTimeoutMs.
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        QTRY_VERIFY_WITH_TIMEOUT(!tavio->ButtonHeld(), EventTimeoutMs);

        // Unlike the press, the slide leaves the button held. The placement combo follows the
        // instrument only later, so its index is polled with QTRY.
        Find<QPushButton>("tavioSlide:tavio-e")->click();
        QCOMPARE(tavio->Placement(), TavioPlacement::Ruler);
        QVERIFY(tavio->ButtonHeld());
        QTRY_COMPARE_WITH_TIMEOUT(place->currentIndex(), place->findData(int(TavioPlacement::Ruler)), EventTimeoutMs);

        // Unplugging is the bus row's business; the controls show it.
        Find<QPushButton>("plug:tavio-e")->click();
        QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>("tavioState:tavio-e")->text().contains("not connected"), EventTimeoutMs);
    }

    void faultSwitchesFollowTheInstrument()
    {
        auto tavio = TavioBench::Instance().Instrument("tavio-c");
        // Each fault is cleared on the instrument before the next round, so every box starts
        // unchecked. Clearing it also checks the other direction: the box must uncheck itself.
        for (TavioFault fault : TavioFaults().All()) {
            auto* box = Find<QCheckBox>("tavioFault:tavio-c:" + TavioFaults().Name(fault));
            box->click();
            QVERIFY(tavio->HasFault(fault));
            tavio->SetFault(fault, false);
            QTRY_VERIFY_WITH_TIMEOUT(!box->isChecked(), EventTimeoutMs);
        }
        Find<QCheckBox>("tavioRestoration:tavio-c")->click();
        QVERIFY(tavio->LampRestorationDue());
    }

    void operatorSwitch()
    {
        TavioHands& person = TavioBench::Instance().Operator();
        auto* box = Find<QCheckBox>("automaticOperator");
        box->click();
        QVERIFY(person.Enabled());
        // The operator is switched off on the instrument's side, and the check box has to follow
        // within EventTimeoutMs.
        person.SetEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!box->isChecked(), EventTimeoutMs);
    }

    // The bus row and the instrument's own row name it by the same number,
    // the one the instrument gives (a bench serial "TAV-0042" is 1000042).
    void oneSerialNumberPerInstrument_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("serial");
        QTest::newRow("instrument number") << "tavio-e" << "1200345";
        QTest::newRow("made from a bench serial") << "tavio-c" << "1000042";
        QTest::newRow("mounted") << "mounted" << "1300001";
    }

    void oneSerialNumberPerInstrument()
    {
        QFETCH(QString, id);
        QFETCH(QString, serial);
        // The instrument's own SerialText and the text of the bus row's "name:" label must both
        // carry the same number. The label must never carry the "TAV-" form.
        QCOMPARE(TavioBench::Instance().Instrument(id)->SerialText(), serial);
        const QString name = Find<QLabel>("name:" + id)->text();
        QVERIFY2(name.contains(serial), qPrintable(name));
        QVERIFY2(!name.contains("TAV-"), qPrintable(name));
    }

    // A whole bench fits a 1280x800 screen: the rows scroll, so every row
    // can be reached, and one switch serves every family's operator.
    void fitsASmallScreen()
    {
        // The minimum size hint is checked before resizing, because a panel whose layout needs
        // more than 1280x800 could not be shrunk to fit.
        QVERIFY(panel->minimumSizeHint().width() <= 1280);
        QVERIFY(panel->minimumSizeHint().height() <= 800);
        panel->resize(1280, 800);
        auto* scroll = Find<QScrollArea>("instruments");
        for (const char* id : {"tavio-e", "mounted"}) {
            auto* row = Find<QWidget>(QString("tavioControls:") + id);
            // The lambda scrolls the row into view, then maps the row's top-left corner into the
            // viewport and checks that the row's centre lies inside it. QTRY repeats it because
            // scrolling and layout may settle only after events are processed.
            const auto reached = [scroll, row] {
                scroll->ensureWidgetVisible(row);
                const QRect shown(row->mapTo(scroll->viewport(), QPoint()), row->size());
                return scroll->viewport()->rect().contains(shown.center());
            };
            QTRY_VERIFY2_WITH_TIMEOUT(reached(), id, EventTimeoutMs);
        }
        // The pattern matches object names containing "operator" or "Operator", and exactly one
        // such check box must exist on the whole panel.
        QCOMPARE(panel->findChildren<QCheckBox*>(QRegularExpression("[Oo]perator")).size(), 1);
    }

    // KALVEX_PANEL_SNAPSHOT=file.png keeps a picture of the panel.
    void snapshot()
    {
        const QString file = qEnvironmentVariable("KALVEX_PANEL_SNAPSHOT");
        if (file.isEmpty())
            QSKIP("no KALVEX_PANEL_SNAPSHOT");
        // A fault, an opened handle and a non-default measurement mode are set up so that the
        // picture shows states other than the idle ones. qWait(50) lets pending events repaint
        // before grab.
        TavioBench::Instance().Instrument("tavio-c")->SetFault(TavioFault::NoisySensor, true);
        OpenedHandle("tavio-e");
        UloLibrary::Instance().SetOption(HandleOf("tavio-e"), "MeasurementMode", "ReflectanceSpot");
        panel->resize(1280, 800);
        QTest::qWait(50);
        QVERIFY(panel->grab().save(file));
    }

private:
    // findChild searches the whole widget tree by object name. When the widget is required but
    // missing, the warning names it before the caller uses the null result.
    template <class Widget>
    Widget* Find(const QString& name, bool required = true)
    {
        auto* widget = panel->findChild<Widget*>(name);
        if (required && !widget)
            qWarning() << "no widget" << name;
        return widget;
    }

    // The panel is created in init and destroyed in cleanup, so it lives for exactly one test.
    std::unique_ptr<BenchPanel> panel;
};

QTEST_MAIN(TavioPanelTest)
#include "tst_tavio_panel.moc"
