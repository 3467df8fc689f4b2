// Texts of the general information block that do not depend on a run.

#include "Platform.h"
#include "Version.h"

#include <QtTest>

using namespace Kalvex::Platform;

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    // The application version text is compared as an exact string, four dot-separated numbers.
    void versionText() { QCOMPARE(Kalvex::ApplicationVersion(), QString("4.1.2.290")); }

    void windowsNames_data()
    {
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("name");
        // Known major/minor pairs map to release names, and the server flag picks the server name
        // for the same pair. Unlisted pairs, including an unreadable 0.0, fall back to "Windows
        // major.minor".
        QTest::newRow("Vista") << 6u << 0u << false << "Windows Vista";
        QTest::newRow("7") << 6u << 1u << false << "Windows 7";
        QTest::newRow("server 6.3") << 6u << 3u << true << "Windows Server 2012 R2";
        QTest::newRow("10 whatever Windows claims") << 10u << 0u << false << "Windows 10";
        QTest::newRow("server 2016") << 10u << 0u << true << "Windows Server 2016";
        QTest::newRow("unlisted 5.1") << 5u << 1u << false << "Windows 5.1";
        QTest::newRow("unreadable kernel") << 0u << 0u << false << "Windows 0.0";
    }

    void windowsNames()
    {
        QFETCH(quint32, major);
        QFETCH(quint32, minor);
        QFETCH(bool, server);
        QFETCH(QString, name);
        // Only major, minor and the server flag vary across the rows. The build number, the second
        // flag and the empty service pack stay the same.
        const auto d = DescribeWindows({major, minor, 7601, 0}, true, server, "");
        QCOMPARE(QString::fromStdString(d.name), name);
    }

    void windowsPlatformTexts()
    {
        const auto seven = DescribeWindows({6, 1, 7601, 0}, true, false, "Service Pack 1");
        // The user text is "Microsoft", the name, the service pack if any, then ", N-bit". The
        // developer text adds "(Build n)" before the bitness.
        QCOMPARE(WindowsUserText(seven, 64), std::string("Microsoft Windows 7 Service Pack 1, 64-bit"));
        QCOMPARE(WindowsDeveloperText(seven, 7601, 64),
                 std::string("Microsoft Windows 7 Service Pack 1 (Build 7601), 64-bit"));
        const auto ten = DescribeWindows({10, 0, 19045, 0}, true, false, "");
        QCOMPARE(WindowsUserText(ten, 32), std::string("Microsoft Windows 10, 32-bit"));
        // With empty version numbers and the second flag false, the name and service pack both
        // show as "?".
        const auto unknown = DescribeWindows({}, false, false, "");
        QCOMPARE(WindowsUserText(unknown, 32), std::string("Microsoft Windows ? ?, 32-bit"));
    }

    void distributionName_data()
    {
        QTest::addColumn<QString>("osRelease");
        QTest::addColumn<QString>("name");
        // PRETTY_NAME is preferred. Otherwise NAME and VERSION_ID are joined with a space, with
        // either quote style removed. A file with neither yields plain "Linux".
        QTest::newRow("pretty name") << "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                     << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("name and version") << "NAME='Fedora Linux'\nVERSION_ID=40\n" << "Fedora Linux 40";
        QTest::newRow("nothing useful") << "# empty\n" << "Linux";
    }

    void distributionName()
    {
        QFETCH(QString, osRelease);
        QFETCH(QString, name);
        QCOMPARE(DistributionName(osRelease), name);
    }

    void runningPlatformStatesItsBitness()
    {
        // The application's bitness comes from the pointer size. The platform texts end with the
        // system's bitness, which can differ from it, and the developer text carries the kernel
        // release as its build.
        QCOMPARE(ApplicationBitness(), int(sizeof(void*) * 8));
        QVERIFY(PlatformUserText().endsWith(QString(", %1-bit").arg(OsBitness())));
        QVERIFY(PlatformDeveloperText().contains(" (Build " + KernelRelease() + "), "));
    }
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
