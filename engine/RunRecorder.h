#pragma once

#include "RunRecord.h"

#include <QString>

class SingleTest;
class TestSuite;

// Builds the record of one run as the test thread goes: each test, each
// attempt of it, each step with its texts and the measurements it judged.
// Lives on the run's worker thread; the record is handed over at the end.
class RunRecorder
{
public:
    // The run begins: family as registered ("Tavio"), suite as the
    // developer part names it.
    void Begin(const QString& family, const QString& suite);
    // An attempt of test begins; the same test again is its next attempt.
    void BeginAttempt(const SingleTest& test);
    // The step just run, with what it logged (tip included) and judged.
    void AddStep(SingleTest& test, bool passed, const QString& userText, const QString& developerText);
    // The finished record (outcome "PASS", "FAIL" or "ABORT"), with what
    // the suite learnt of the instrument; suite may be null.
    Kalvex::History::RunRecord Finish(const QString& outcome, const TestSuite* suite);

    // A step's name: the first line of its developer text up to its result.
    static QString StepName(const QString& developerText);

private:
    Kalvex::History::RunRecord record;
    const SingleTest* lastTest = nullptr;
};
