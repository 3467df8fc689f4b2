/*
 * Holds a suite's tests in running order, its names, and the instrument facts that tests note
 * during the run. The worker reaches the tests by index, and the recorder reads the facts when the
 * run finishes.
 */
#include "TestSuite.h"

#include "CheckerException.h"
#include "SingleTest.h"

TestSuite::TestSuite(const QString& userName, const QString& developerName,
                     const QString& deviceName, QObject* parentWidget)
    : userName(userName), developerName(developerName), deviceName(deviceName),
      parentWidget(parentWidget)
{
}

TestSuite::~TestSuite() = default;

int TestSuite::TestCount()
{
    return int(tests.size());
}

std::shared_ptr<SingleTest> TestSuite::GetTest(int index)
{
    // Both ends of the index are checked. An out-of-range index throws, and the run's catch turns
    // that into a failed run.
    if (index < 0 || index >= TestCount())
        throw CheckerException(std::string("invalid test access"));
    return tests[size_t(index)];
}

QString TestSuite::UserName()
{
    return userName;
}

QString TestSuite::DeveloperName()
{
    return developerName;
}

void TestSuite::AddTest(std::shared_ptr<SingleTest> test)
{
    tests.push_back(std::move(test));
}

void TestSuite::NoteInstrument(const QString& type, const QString& revision, const QString& firmware)
{
    instrument.type = type;
    instrument.revision = revision;
    instrument.firmware = firmware;
}

void TestSuite::NoteLibrary(const QString& name, const QString& version)
{
    // This appends, so a library noted twice appears twice in the record.
    instrument.libraries.emplace_back(name, version);
}
