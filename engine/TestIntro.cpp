#include "TestIntro.h"

#include "InstrumentFamilies.h"
#include "Platform.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

TestIntro::TestIntro(TestSuite* suite)
    : SingleTest(QCoreApplication::translate("TestIntro", "General Information"), "General Information", suite)
{
}

void TestIntro::BuildSteps()
{
    AddStep(&TestIntro::DateAndTime);
    AddStep(&TestIntro::ApplicationVersion);
    for (int i = 0; i < int(Kalvex::InstrumentFamilies::All().size()); ++i)
        AddStep([this, i] { return LibraryVersion(i); });
    AddStep(&TestIntro::Platform);
}

void TestIntro::AppendValue(const QString& userLabel, const QString& developerLabel,
                            const QString& userValue, const QString& developerValue)
{
    AppendLog(userLabel, developerLabel);
    AppendLog(QCoreApplication::translate("TestIntro", ": "), ": ");
    AppendLog(userValue, developerValue);
}

bool TestIntro::DateAndTime()
{
    const QString user = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    const QString developer = QDateTime::currentDateTime().toString(Qt::ISODate);
    AppendValue(QCoreApplication::translate("TestIntro", "Date and Time"), "Date and Time", user, developer);
    return true;
}

bool TestIntro::ApplicationVersion()
{
    const QString version = Kalvex::ApplicationVersion();
    const int bitness = Kalvex::Platform::ApplicationBitness();
    AppendLog(QCoreApplication::translate("TestIntro", "Application version"), "Application version");
    AppendLog(QCoreApplication::translate("TestIntro", ": %1, %2-bit").arg(version).arg(bitness),
              QString(": %1, %2-bit").arg(version).arg(bitness));
    return true;
}

bool TestIntro::LibraryVersion(int familyIndex)
{
    const Kalvex::Family family = Kalvex::InstrumentFamilies::All()[size_t(familyIndex)];
    const QString product = Kalvex::InstrumentFamilies::Name(family);
    const auto version = Kalvex::InstrumentFamilies::Module(family).libraryVersion;
    AppendValue(QCoreApplication::translate("TestIntro", "SDK version %1").arg(product),
                QString("SDK version %1").arg(product), version ? version() : QString(), QString());
    return true;
}

bool TestIntro::Platform()
{
    AppendValue(QCoreApplication::translate("TestIntro", "Platform"), "Platform",
                Kalvex::Platform::PlatformUserText(), Kalvex::Platform::PlatformDeveloperText());
    return true;
}
