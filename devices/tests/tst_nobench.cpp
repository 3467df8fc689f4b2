// Discovery where no bench can be loaded: the virtual bus is simply absent,
// and everything answers from the real bus (empty and silent here).

#include "DeviceManager.h"

#include <QThreadPool>
#include <QtTest>

class NoBenchTest : public QObject
{
    Q_OBJECT

private slots:
    void discoveryRunsOnTheRealBusAlone()
    {
        QVERIFY(!qEnvironmentVariable("KALVEX_BENCH_LIBRARY").isEmpty());
        QCOMPARE(FindDevicePaths(0x0971, 0x2000), std::vector<std::string>{});
        QCOMPARE(FindSiblingDevicePath("\\\\?\\usb#vid_0971&pid_2000#bench-1#x", 0x0971, 0x2004), std::string());
        QVERIFY(ConnectedDevicePaths(DeviceTypes::Lumeno).isEmpty());

        DeviceManager manager;
        manager.StartListening();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        manager.StopListening();
        manager.StartListening();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        manager.AddArtificialDevice();
        QCOMPARE(manager.Devices().size(), 1);
    }
};

QTEST_GUILESS_MAIN(NoBenchTest)
#include "tst_nobench.moc"
