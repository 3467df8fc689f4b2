/*
 * Fills the general-information test. BuildSteps queues one step per fact: the date, the program
 * version, one step for each registered instrument family's library, and the platform. Each step
 * appends a "label: value" line to both texts and returns true. The library steps also note the
 * name and version in the suite for the run's record.
 */
#include "TestIntro.h"

#include "InstrumentFamilies.h"
#include "Platform.h"
#include "TestSuite.h"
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
    // The number of library steps is fixed by the family count at build time. The lambda captures
    // only the index, so the family list is read again when the step runs.
    for (int i = 0; i < int(Kalvex::InstrumentFamilies::All().size()); ++i)
        AddStep([this, i] { return LibraryVersion(i); });
    AddStep(&TestIntro::Platform);
}

void TestIntro::AppendValue(const QString& userLabel, const QString& developerLabel,
                            const QString& userValue, const QString& developerValue)
{
    AppendLog(userLabel, developerLabel);
    // The separator is translated for the user text only; the developer text keeps ": " so
    // StepName can cut the label off.
    AppendLog(QCoreApplication::translate("TestIntro", ": "), ": ");
    AppendLog(userValue, developerValue);
}

bool TestIntro::DateAndTime()
{
    // The user sees local time in the system's short format; the developer text gets local time in
    // ISO 8601.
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
    const auto families = Kalvex::InstrumentFamilies::All();
    // The list may have become shorter than when the steps were built; the step then passes
    // without writing anything.
    if (familyIndex >= int(families.size()))
        return true; // unregistered while the run was going
    const QString product = families[size_t(familyIndex)].name;
    const auto version = families[size_t(familyIndex)].libraryVersion;
    // A family without a version function gets an empty value, which is still logged and noted.
    const QString text = version ? version() : QString();
    AppendValue(QCoreApplication::translate("TestIntro", "SDK version %1").arg(product),
                QString("SDK version %1").arg(product), text, QString());
    if (suite)
        suite->NoteLibrary(product, text);
    return true;
}

bool TestIntro::Platform()
{
    AppendValue(QCoreApplication::translate("TestIntro", "Platform"), "Platform",
                Kalvex::Platform::PlatformUserText(), Kalvex::Platform::PlatformDeveloperText());
    return true;
}
