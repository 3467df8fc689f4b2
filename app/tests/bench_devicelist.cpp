// How fast the main window lists a large bench: 200 virtual instruments, 50
// of them Tavios on their Gantros (150 tiles), from the device manager's
// StartListening() (as after every run) until the device list has painted
// the whole list. Also the first listing of a window that has just been
// built. Prints its figures (target: under 10 ms); never fails on a slow
// machine.

#include "AppTestSupport.h"
#include "DeviceListWidget.h"
#include "DeviceManager.h"
#include "MainWindow.h"
#include "VirtualBus.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using Kalvex::Bench::VirtualBus;
using Kalvex::Bench::VirtualInstrument;

namespace {

constexpr int kInstruments = 200;
constexpr int kTiles = 150;

void Report(const char* what, std::vector<double> ms, const char* target)
{
    if (ms.empty()) {
        std::printf("%-58s no samples\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (n=%zu, target: %s)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size(), target);
    std::fflush(stdout);
}

std::vector<VirtualInstrument> LargeBench()
{
    const int others[] = {DeviceTypes::Tavio, DeviceTypes::Vistro, DeviceTypes::Dialto, DeviceTypes::Rolvo,
                          DeviceTypes::Lumeno};
    std::vector<VirtualInstrument> instruments;
    for (int i = 0; i < kInstruments / 2; ++i) {
        VirtualInstrument instrument;
        instrument.deviceType = others[i % 5];
        instruments.push_back(instrument);
    }
    for (int i = 0; i < kInstruments / 4; ++i) {
        VirtualInstrument table;
        table.id = QStringLiteral("table-%1").arg(i);
        table.deviceType = DeviceTypes::Gantro;
        VirtualInstrument tavio;
        tavio.deviceType = DeviceTypes::Tavio;
        tavio.table = table.id;
        instruments.push_back(table);
        instruments.push_back(tavio);
    }
    return instruments;
}

// Paints the device list as it comes and notes when a paint showed the
// whole list.
class PaintWatch : public QObject
{
public:
    PaintWatch(DeviceListWidget* list, DeviceManager* manager) : list(list), manager(manager)
    {
        list->installEventFilter(this);
    }

    QElapsedTimer clock;
    double shownMs = -1;
    QEventLoop loop;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list || event->type() != QEvent::Paint || shownMs >= 0)
            return false;
        list->removeEventFilter(this);
        static_cast<QObject*>(list)->event(event); // paints now
        list->installEventFilter(this);
        if (manager->Devices().size() == kTiles) {
            shownMs = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
        return true;
    }

private:
    DeviceListWidget* list;
    DeviceManager* manager;
};

// Runs the event loop until the whole list was painted, at most 10 s.
double WaitUntilShown(PaintWatch& watch)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &watch.loop, &QEventLoop::quit);
    limit.start(10000);
    if (watch.shownMs < 0)
        watch.loop.exec();
    return watch.shownMs;
}

} // namespace

class DeviceListBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTest::KeepUpdateCheckLocal();
        QVERIFY(VirtualBus::Instance().Load(LargeBench()));
    }

    void firstListingOfANewWindow()
    {
        MainWindow window;
        auto* list = window.findChild<DeviceListWidget*>();
        QVERIFY(list);
        PaintWatch watch(list, window.Manager());
        watch.clock.start(); // the window starts listening as soon as the event loop runs
        window.show();
        const double ms = WaitUntilShown(watch);
        QVERIFY(ms >= 0);
        Report("new window: shown -> 150 tiles painted", {ms}, "-");
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    }

    void listingAnewAfterARun()
    {
        MainWindow window;
        auto* list = window.findChild<DeviceListWidget*>();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.Manager()->Devices().size(), kTiles);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));

        std::vector<double> samples;
        for (int round = 0; round < 30; ++round) {
            window.Manager()->StopListening(); // as a run starts
            QCoreApplication::processEvents();
            PaintWatch watch(list, window.Manager());
            watch.clock.start();
            // As the window does when a run has closed.
            window.Manager()->StartListening();
            list->DeviceEvent();
            const double ms = WaitUntilShown(watch);
            QVERIFY(ms >= 0);
            samples.push_back(ms);
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        }
        Report("StartListening() -> 150 tiles painted (200 instruments)", samples, "< 10 ms");
    }
};

QTEST_MAIN(DeviceListBenchmark)
#include "bench_devicelist.moc"
