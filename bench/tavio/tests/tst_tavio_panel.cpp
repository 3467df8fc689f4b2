// The Tavio's controls in the bench panel: every control reaches the
// simulated instrument, and the controls follow the instrument.

#include "BenchPanel.h"
#include "StandInFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace TavioTesting;

class TavioPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LoadBench(); }

    void init()
    {
        ResetBench();
        panel = std::make_unique<BenchPanel>();
        panel->show();
    }

    void cleanup() { panel.reset(); }

    void everySpectrophotometerHasControls()
    {
        for (const char* id : {"tavio-e", "tavio-c", "vistro", "mounted"})
            QVERIFY2(Find<QWidget>(QString("tavioControls:") + id), id);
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
        const int screen = place->findData(int(TavioPlacement::Screen));
        emit place->activated(screen);
        QCOMPARE(tavio->Placement(), TavioPlacement::Screen);

        Find<QPushButton>("tavioPress:tavio-e")->click();
        QVERIFY(recorder.WaitFor(handle, ULO_EVENT_BUTTON_PRESSED));
        QTRY_VERIFY_WITH_TIMEOUT(!tavio->ButtonHeld(), EventTimeoutMs);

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
        for (TavioFault fault : SimulatedTavio::AllFaults()) {
            auto* box = Find<QCheckBox>("tavioFault:tavio-c:" + SimulatedTavio::FaultName(fault));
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
        person.SetEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!box->isChecked(), EventTimeoutMs);
    }

    // KALVEX_PANEL_SNAPSHOT=file.png keeps a picture of the panel.
    void snapshot()
    {
        const QString file = qEnvironmentVariable("KALVEX_PANEL_SNAPSHOT");
        if (file.isEmpty())
            QSKIP("no KALVEX_PANEL_SNAPSHOT");
        TavioBench::Instance().Instrument("tavio-c")->SetFault(TavioFault::NoisySensor, true);
        OpenedHandle("tavio-e");
        UloLibrary::Instance().SetOption(HandleOf("tavio-e"), "MeasurementMode", "ReflectanceSpot");
        panel->resize(panel->sizeHint());
        QTest::qWait(50);
        QVERIFY(panel->grab().save(file));
    }

private:
    template <class Widget>
    Widget* Find(const QString& name, bool required = true)
    {
        auto* widget = panel->findChild<Widget*>(name);
        if (required && !widget)
            qWarning() << "no widget" << name;
        return widget;
    }

    std::unique_ptr<BenchPanel> panel;
};

QTEST_MAIN(TavioPanelTest)
#include "tst_tavio_panel.moc"
