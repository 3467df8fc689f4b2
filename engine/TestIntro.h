#pragma once

#include "SingleTest.h"

// The general information at the head of every report: date, program
// version, instrument library versions and platform. It never fails.
class TestIntro : public SingleTest
{
    Q_OBJECT

public:
    explicit TestIntro(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

private:
    bool DateAndTime();
    bool ApplicationVersion();
    bool LibraryVersion(int familyIndex);
    bool Platform();

    void AppendValue(const QString& userLabel, const QString& developerLabel,
                     const QString& userValue, const QString& developerValue);
};
