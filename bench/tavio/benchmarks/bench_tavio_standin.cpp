// Prints what the Tavio stand-in costs: the time of a library call, of a
// look at the screen under the instrument (on the GUI thread, and from a
// worker, which waits for the GUI thread), and how long a whole Tavio run with the automatic operator takes in clock time
// and in real time at two clock speeds. No target; figures only.

#include "TavioHands.h"
#include "Clock.h"
#include "DeviceTypes.h"
#include "RunController.h"
#include "ScreenProbe.h"
#include "TavioBench.h"
#include "UloLibrary.h"
#include "VirtualBus.h"
#include "TestThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <thread>

using namespace Kalvex::Bench;
using Ombrix::DeviceDriver::Ulo::UloLibrary;

namespace {

constexpr int kCalls = 20000;

double MicrosecondsPerCall(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCalls; ++i)
        call();
    return double(timer.nsecsElapsed()) / 1000.0 / kCalls;
}

// Runs the Tavio suite once; false when it did not close within a minute.
bool WholeRun(const QString& path, double& clockSeconds, double& realSeconds, bool& passed)
{
    QWidget mainWindow;
    RunController controller(&mainWindow);
    QEventLoop loop;
    passed = false;
    QObject::connect(&controller, &RunController::finished, &loop, [&](Kalvex::TestExitStatus status, QString) {
        passed = status == Kalvex::Passed;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
    const qint64 clockStart = Kalvex::Clock::Milliseconds();
    QElapsedTimer timer;
    timer.start();
    controller.SetupTestThread(&TestThread::StartTestTavio, path);
    const int timedOut = loop.exec();
    realSeconds = timer.elapsed() / 1000.0;
    clockSeconds = (Kalvex::Clock::Milliseconds() - clockStart) / 1000.0;
    return timedOut == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    VirtualInstrument tavio;
    tavio.id = "tavio";
    tavio.deviceType = DeviceTypes::Tavio;
    tavio.serial = "1200345";
    tavio.revision = "E";
    VirtualBus::Instance().Load({tavio});
    const QString path = QString::fromStdString(VirtualBus::Instance().Instrument("tavio")->path);

    UloLibrary& ulo = UloLibrary::Instance();
    const ULO_Handle* handles = nullptr;
    uint32_t count = 0;
    ulo.GetDevices(&handles, &count);
    if (count != 1) {
        std::printf("Tavio stand-in: no instrument found (is libTavio.so built?)\n");
        return 0;
    }
    const ULO_Handle handle = handles[0];
    ulo.OpenDevice(handle);
    char buffer[256];
    const double option = MicrosecondsPerCall([&] {
        uint32_t size = sizeof buffer;
        ulo.GetOption(handle, "SerialNumber", buffer, &size);
    });
    const double status = MicrosecondsPerCall([&] { ulo.GetConnectionStatus(handle); });
    ulo.CloseDevice(handle);
    std::printf("Tavio stand-in: GetOption %.2f us/call, GetConnectionStatus %.2f us/call\n", option, status);

    {
        // A window of the emission dialog's size; the probe renders the
        // aperture's square of it.
        QWidget screen;
        screen.resize(720, 570);
        screen.show();
        const QPoint centre = screen.geometry().center();
        constexpr int looks = 500;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < looks; ++i)
            ScreenProbe::Look(centre);
        const double onGui = double(timer.nsecsElapsed()) / 1000.0 / looks;
        double fromWorker = 0;
        QEventLoop loop;
        std::thread worker([&] {
            QElapsedTimer workerTimer;
            workerTimer.start();
            for (int i = 0; i < looks; ++i)
                ScreenProbe::Look(centre);
            fromWorker = double(workerTimer.nsecsElapsed()) / 1000.0 / looks;
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
        std::printf("Screen probe: a look takes %.1f us on the GUI thread, %.1f us from a worker\n", onGui, fromWorker);
    }

    TavioBench::Instance().Operator().SetEnabled(true);
    for (double speed : {100.0, 1000.0}) {
        Kalvex::Clock::SetSpeed(speed);
        double clockSeconds = 0;
        double realSeconds = 0;
        bool passed = false;
        if (!WholeRun(path, clockSeconds, realSeconds, passed)) {
            std::printf("Tavio whole run at clock speed %.0f: did not end within 60 s\n", speed);
            continue;
        }
        std::printf("Tavio whole run at clock speed %.0f: %s, %.1f s of clock time in %.2f s real\n", speed,
                    passed ? "PASS" : "FAIL", clockSeconds, realSeconds);
    }
    return 0;
}
