#pragma once

#include "ScenarioFile.h"
#include "SweepVerdict.h"

#include <QString>

#include <vector>

namespace Kalvex::Scenario {

// The fault sweep: replays a scenario once to learn its length, then once
// for each injected action (Stop, and unplugging each instrument) at evenly
// spaced moments, each replay a player of its own, and judges every replay.
class Sweep
{
public:
    struct Options
    {
        QString file;
        int points = 4;
        double speed = 0; // 0: the scenario's own speed
        QString player; // the kalvex-scenario program that replays
    };

    Sweep(const Scenario& scenario, Options options);
    // Prints a row per replay to standard output; 0 when no replay was
    // flagged, 1 when one was.
    int Run();

    // The moments of a run of length T clock ms: k*T/(N+1), k = 1..N.
    static std::vector<qint64> Moments(qint64 lengthMs, int points);

private:
    ReplayFacts Replay(const Injection& injection, int number);
    void PrintRow(const ReplayFacts& facts, const Verdict& verdict);

    Scenario scenario;
    Options options;
    QString workFolder;
    qint64 learnedMs = 0; // the length of the run without an action
};

} // namespace Kalvex::Scenario
